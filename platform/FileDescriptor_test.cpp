/*
 * Checks when TFd closes its descriptor, across moves, Release and Reset, by asking the kernel
 * about the raw number.
 */
#include "platform/FileDescriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace mirsek {
namespace {

// Only EBADF means closed; errno is read only after fcntl has failed.
bool IsOpen(int Fd) { return ::fcntl(Fd, F_GETFD) != -1 || errno != EBADF; }

TEST(FileDescriptor, ClosesOnceWhateverWayItIsHandedOn) {
  int Raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(Raw, 0);
  {
    TFd A(Raw);
    TFd B(std::move(A));  // moved: only B closes it
    EXPECT_FALSE(A.Valid());
    EXPECT_EQ(B.Get(), Raw);
    TFd C;
    C = std::move(B);
    EXPECT_TRUE(IsOpen(Raw));
  }
  // Nothing may open a descriptor before this check: the kernel reuses the lowest free number.
  EXPECT_FALSE(IsOpen(Raw));

  Raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(Raw, 0);
  {
    TFd Owner(Raw);
    EXPECT_EQ(Owner.Release(), Raw);  // the caller closes it now
  }
  EXPECT_TRUE(IsOpen(Raw));
  const int Other = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  {
    TFd Owner(Raw);
    Owner.Reset(Other);  // closes the one held before
    // Checked while Owner lives, so Reset closed Raw, not the destructor.
    EXPECT_FALSE(IsOpen(Raw));
  }
  EXPECT_FALSE(IsOpen(Other));
}

}  // namespace
}  // namespace mirsek
