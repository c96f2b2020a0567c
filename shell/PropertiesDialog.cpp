/*
 * Reads the metadata of one path with statx and shows it as rows of selectable text. All of it
 * happens once, in the constructor, so later changes to the file do not appear. The entry itself
 * is examined first and a link is then followed; St ends up holding whichever result the rows
 * describe. If the first statx fails, an error row stands in place of everything after the folder.
 * The helpers before the constructor turn the raw numbers into text and share no state.
 */
#include "shell/PropertiesDialog.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMimeType>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/FileTimes.h"
#include "shell/FileInfo.h"

namespace mirsek {

namespace {

// Local time in the user's formats, as the rest of the program writes dates.
QString TimeText(const struct statx_timestamp& T) {
  // The shift to local time has to come before the conversion to a date value, which is what gets
  // formatted.
  const TFileTime Local = FileTimeToLocalFileTime(UnixToFileTime(T.tv_sec, T.tv_nsec));
  return TextFromBytes(DateTimeToStr(FileTimeToDateTime(Local)));
}

// Gives the exact count, then a rounded value from 1024 bytes up: 1536 is divided once to 1.5 and
// adds "1.5 KiB", while 1023 adds nothing. PluralCount only picks the plural form; arg prints the
// full count.
QString SizeText(std::uint64_t Bytes) {
  const auto Count = static_cast<std::int64_t>(Bytes);
  //: %L1 is the size in bytes
  QString Text = TPropertiesDialog::tr("%L1 bytes", nullptr, PluralCount(Count)).arg(Count);
  static const char* const Units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  double Value = static_cast<double>(Bytes);
  int Unit = -1;
  // The limit of 5 keeps Unit inside Units, whose last index is 5.
  while (Value >= 1024 && Unit < 5) {
    Value /= 1024;
    ++Unit;
  }
  if (Unit >= 0) Text += QString(" (%L1 %2)").arg(Value, 0, 'f', 1).arg(Units[Unit]);
  return Text;
}

// Writes the mode as ls does, followed by its octal digits: a regular file with 0644 gives
// "-rw-r--r-- (0644)".
QString ModeText(unsigned Mode) {
  char T = '-';
  if (S_ISDIR(Mode))
    T = 'd';
  else if (S_ISLNK(Mode))
    T = 'l';
  else if (S_ISCHR(Mode))
    T = 'c';
  else if (S_ISBLK(Mode))
    T = 'b';
  else if (S_ISFIFO(Mode))
    T = 'p';
  else if (S_ISSOCK(Mode))
    T = 's';
  std::string S(1, T);
  const char* Rwx = "rwxrwxrwx";
  // The mask moves from 0400, the owner's read bit, down to 0001, execute for others, in step with
  // the letters of Rwx.
  for (int I = 0; I < 9; ++I) S += (Mode & (0400u >> I)) ? Rwx[I] : '-';
  // These three bits share the execute places 3, 6 and 9, so they must be written after the loop.
  // A capital means execute itself is off: 4755 gives "rwsr-xr-x", 4644 gives "rwSr--r--".
  if (Mode & S_ISUID) S[3] = (Mode & S_IXUSR) ? 's' : 'S';
  if (Mode & S_ISGID) S[6] = (Mode & S_IXGRP) ? 's' : 'S';
  if (Mode & S_ISVTX) S[9] = (Mode & S_IXOTH) ? 't' : 'T';
  return QString("%1 (%2)").arg(QString::fromLatin1(S)).arg(Mode & 07777, 4, 8, QChar('0'));
}

// An unknown user is no error to getpwuid_r: it returns 0 and leaves Found null, hence both tests.
// The name lies in Buf, so the text is made before Buf goes. Without a name the bare number is
// shown.
QString OwnerText(uid_t Uid) {
  struct passwd Pw {
  }, *Found = nullptr;
  std::vector<char> Buf(16384);
  if (::getpwuid_r(Uid, &Pw, Buf.data(), Buf.size(), &Found) == 0 && Found)
    return QString("%1 (%2)").arg(TextFromBytes(Found->pw_name)).arg(Uid);
  return QString::number(Uid);
}

QString GroupText(gid_t Gid) {
  struct group Gr {
  }, *Found = nullptr;
  // Has to hold the group's member list as well as its name; if it does not fit, the call fails
  // and the number alone is shown.
  std::vector<char> Buf(16384);
  if (::getgrgid_r(Gid, &Gr, Buf.data(), Buf.size(), &Found) == 0 && Found)
    return QString("%1 (%2)").arg(TextFromBytes(Found->gr_name)).arg(Gid);
  return QString::number(Gid);
}

}  // namespace

TPropertiesDialog::TPropertiesDialog(QWidget* Parent, const std::string& Path) : QDialog(Parent) {
  setObjectName("PropertiesDialog");
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  const std::string Name = BaseName(Path);
  const std::string Folder = FolderOf(Path);
  //: %1 is the file's name
  setWindowTitle(tr("Properties of %1").arg(TextFromBytes(Name)));

  auto* Layout = new QVBoxLayout(this);
  auto* Form = new QFormLayout;
  Layout->addLayout(Form);
  // Id becomes the label's object name, by which it can be found. Plain text keeps a file name
  // with markup in it literal.
  auto Row = [&](const QString& Caption, const char* Id, const QString& Text) {
    auto* Value = new QLabel(Text, this);
    Value->setObjectName(Id);
    Value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Value->setTextFormat(Qt::PlainText);
    Value->setWordWrap(true);
    Form->addRow(Caption, Value);
  };
  Row(tr("Name:"), "lblName", TextFromBytes(Name));
  Row(tr("Folder:"), "lblFolder", TextFromBytes(Folder));

  // The item itself first, to tell a link; then what it points to, unless it dangles.
  struct statx Own {
  }, St{};
  if (::statx(AT_FDCWD, Path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &Own) !=
      0) {
    const int Error = errno;  // before the texts are made, which may set it
    Row(tr("Error:"), "lblError",
        //: %1 is the system's reason
        tr("The file could not be read: %1").arg(TextFromBytes(std::strerror(Error))));
  } else {
    const bool IsLink = S_ISLNK(Own.stx_mode);
    std::string Target;
    if (IsLink) {
      // A link's size is normally the length of its target, but some file systems report 0, so 256
      // bytes are added. readlink writes no terminating null, which is why N sets the length.
      std::vector<char> Buf(static_cast<std::size_t>(Own.stx_size) + 256);
      const ssize_t N = ::readlink(Path.c_str(), Buf.data(), Buf.size());
      if (N >= 0) Target.assign(Buf.data(), static_cast<std::size_t>(N));
    }
    // Flags of 0 follow the link. Any failure to do so counts as dangling, a loop of links
    // included.
    const bool Dangling =
        IsLink && ::statx(AT_FDCWD, Path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &St) != 0;
    // For a broken link the rows below therefore describe the link itself; for a working one, its
    // target.
    if (!IsLink || Dangling) St = Own;
    const QMimeType Type = MimeTypeOfFile(Path);
    Row(tr("Type:"), "lblType",
        Dangling ? tr("Broken link") : QString("%1 (%2)").arg(Type.comment(), Type.name()));
    if (IsLink) Row(tr("Link target:"), "lblLinkTarget", TextFromBytes(Target));
    Row(tr("Size:"), "lblSize", SizeText(St.stx_size));
    Row(tr("Modified:"), "lblModified", TimeText(St.stx_mtime));
    Row(tr("Accessed:"), "lblAccessed", TimeText(St.stx_atime));
    // Asking for the birth time does not ensure an answer; the returned mask tells whether one was
    // filled in.
    Row(tr("Created:"), "lblCreated",
        // A birth time of exactly 0 is what some file systems report for one never recorded.
        (St.stx_mask & STATX_BTIME) != 0 && (St.stx_btime.tv_sec != 0 || St.stx_btime.tv_nsec != 0)
            ? TimeText(St.stx_btime)
            : tr("Not recorded by the file system"));
    Row(tr("Permissions:"), "lblPermissions", ModeText(St.stx_mode));
    Row(tr("Owner:"), "lblOwner", OwnerText(St.stx_uid));
    Row(tr("Group:"), "lblGroup", GroupText(St.stx_gid));
  }

  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // The Close button has the reject role, so its click arrives as rejected; close() then also
  // deletes the dialog.
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  Layout->addWidget(Buttons);
}

}  // namespace mirsek
