#include "platform/PathText.h"

#include <gtest/gtest.h>

#include <string>

namespace mirsek {
namespace {

TEST(PathText, SplitsAtTheLastSlash) {
  struct {
    std::string Path, Prefix, Folder, Name;
  } Cases[] = {
      {"/a/b/c", "/a/b/", "/a/b", "c"},
      {"/c", "/", "/", "c"},  // an entry of the root
      {"/", "/", "/", ""},    // the root itself
      {"c", "", "", "c"},     // no slash: a bare name
      {"", "", "", ""},
      {"/a/b/", "/a/b/", "/a/b", ""},                        // a trailing slash: no name
      {"a/b", "a/", "a", "b"},                               // relative
      {"/a//b", "/a//", "/a/", "b"},                         // only the last slash splits
      {"/caf\xE9/n\xFF", "/caf\xE9/", "/caf\xE9", "n\xFF"},  // bytes that are not UTF-8
      {std::string("/a\0b/c\0d", 8), std::string("/a\0b/", 5), std::string("/a\0b", 4),
       std::string("c\0d", 3)},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(FolderPrefix(C.Path), C.Prefix) << C.Path;
    EXPECT_EQ(FolderOf(C.Path), C.Folder) << C.Path;
    EXPECT_EQ(BaseName(C.Path), C.Name) << C.Path;
    EXPECT_EQ(FolderPrefix(C.Path) + BaseName(C.Path), C.Path);
  }
}

TEST(PathText, JoinsWithOneSlash) {
  struct {
    std::string Folder, Name, Path;
  } Cases[] = {
      {"/a", "b", "/a/b"},
      {"/a/", "b", "/a/b"},                   // the folder's own "/" counts
      {"/", "b", "/b"},                       // the root
      {"", "b", "/b"},                        // an empty folder is the root
      {"a", "b", "a/b"},                      // relative
      {"/caf\xE9", "\xFF", "/caf\xE9/\xFF"},  // bytes that are not UTF-8
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(JoinPath(C.Folder, C.Name), C.Path) << C.Folder << " + " << C.Name;
    EXPECT_EQ(BaseName(JoinPath(C.Folder, C.Name)), C.Name);
  }
}

}  // namespace
}  // namespace mirsek
