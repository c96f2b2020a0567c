/*
 * Reads and edits ini text in memory and puts it back on disk by replacing the whole file.
 * TLineReader cuts the content into classified lines with their offsets, which lets WriteString
 * change or insert one line and leave the other bytes as they were. The writing functions all pass
 * through WriteStrings, which reads the file, applies the entries and hands the result to
 * SaveFileAtomic. Nothing is cached between calls: each one reads the file again.
 * ChooseProfileLocation settles which file is read and which is written when the given folder
 * cannot be written to.
 */
#include "platform/IniFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/FileDescriptor.h"
#include "platform/PathText.h"
#include "platform/SysUtils.h"

namespace mirsek {

namespace {

// Atomic, because a test may set it on one thread while another saves.
std::atomic<TIniSaveFault> gSaveFault{sfNone};

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\v' || C == '\f'; }

// The result points into S and lives no longer than S's text; a blank S gives an empty view.
std::string_view Trim(std::string_view S) {
  while (!S.empty() && IsBlank(S.front())) S.remove_prefix(1);
  while (!S.empty() && IsBlank(S.back())) S.remove_suffix(1);
  return S;
}

// lkOther is what remains: a line that is not blank, does not begin with "[" and has no "=".
enum TLineKind : std::uint8_t { lkOther, lkBlank, lkSection, lkKey };

// One line of the file: [Start, End) without its line end, Next after it.
struct TLine {
  std::size_t Start = 0;
  std::size_t End = 0;
  // In "a=1\r\nb=2" the first line has Start 0, End 3, Next 5 and the second 5, 8, 8. Next equal
  // to End marks a last line without a line end.
  std::size_t Next = 0;
  TLineKind Kind = lkOther;
  // Name and Value are views into the content, so they are void once it is edited.
  std::string_view Name;   // the section's or the key's
  std::string_view Value;  // a key's value
};

// Walks the lines of a file's content.
class TLineReader {
 public:
  // Offsets count from the start of the content, the mark included, so they can be used on the
  // full text directly.
  explicit TLineReader(std::string_view Content) : FContent(Content) {
    // A UTF-8 byte-order mark belongs to no line.
    if (FContent.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;
  }

  bool Next(TLine& Line) {
    if (FPos >= FContent.size()) return false;
    Line = TLine();
    Line.Start = FPos;
    std::size_t Nl = FContent.find('\n', FPos);
    if (Nl == std::string_view::npos) {
      Line.End = Line.Next = FContent.size();
    } else {
      Line.End = Nl;
      Line.Next = Nl + 1;
      // The test against Start keeps an empty line from looking at the byte before it.
      if (Line.End > Line.Start && FContent[Line.End - 1] == '\r') --Line.End;
    }
    FPos = Line.Next;

    std::string_view Text = Trim(FContent.substr(Line.Start, Line.End - Line.Start));
    if (Text.empty()) {
      Line.Kind = lkBlank;
    } else if (Text.front() == '[') {
      Line.Kind = lkSection;
      std::string_view Name = Text.substr(1);
      // Without a "]" the whole rest is the name: "[Main" reads as Main. Text after the "]" is
      // ignored.
      Name = Name.substr(0, Name.find(']'));
      Line.Name = Trim(Name);
    } else if (std::size_t Eq = Text.find('='); Eq != std::string_view::npos) {
      Line.Kind = lkKey;
      // The first "=" divides the line: "a=b=c" is the key a with the value b=c.
      Line.Name = Trim(Text.substr(0, Eq));
      Line.Value = Trim(Text.substr(Eq + 1));
    }
    return true;
  }

 private:
  std::string_view FContent;
  std::size_t FPos = 0;
};

bool HasLineBreakOrNul(std::string_view S) {
  // The length is given because the text holds a NUL, at which a plain literal would end.
  return S.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A missing file is kept apart from the other failures because a writer may create it, while it
// must leave alone a file it could not read.
enum TReadResult : std::uint8_t { rrOk, rrMissing, rrFailed, rrNotRegular };

TReadResult ReadWholeFile(const std::string& FileName, std::string& Out) {
  Out.clear();
  // O_NONBLOCK keeps the open from hanging on a pipe that has no writer. The type is then checked
  // on the descriptor, so it is that of the very file being read.
  int Fd = ::open(FileName.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (Fd < 0) return errno == ENOENT ? rrMissing : rrFailed;
  struct stat St {};
  if (::fstat(Fd, &St) != 0) {
    ::close(Fd);
    return rrFailed;
  }
  if (!S_ISREG(St.st_mode)) {
    ::close(Fd);
    return rrNotRegular;
  }
  // The size just saves reallocations; the loop reads to the end even if the file has grown or
  // reports size 0.
  if (St.st_size > 0) Out.reserve(static_cast<std::size_t>(St.st_size));
  char Buf[65536];
  for (;;) {
    ssize_t N = ::read(Fd, Buf, sizeof Buf);
    if (N < 0) {
      if (errno == EINTR) continue;
      ::close(Fd);
      // Half a file must not pass for a whole one.
      Out.clear();
      return rrFailed;
    }
    if (N == 0) break;
    Out.append(Buf, static_cast<std::size_t>(N));
  }
  ::close(Fd);
  return rrOk;
}

mode_t CurrentUmask() {
  // Read, not set: umask() itself would change it for every thread for a moment.
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line)) {
    // The value is octal and follows the six characters of the label: "Umask:\t0022" gives 022.
    if (Line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::strtoul(Line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

// "." for a bare name: the folder the *at calls and mkdir take for it.
std::string DirName(const std::string& Path) {
  std::string Folder = FolderOf(Path);
  return Folder.empty() ? "." : Folder;
}

// Climbs to the nearest folder that exists and creates the missing ones on the way back, open to
// their owner alone.
bool MakeFolders(const std::string& Folder) {
  if (Folder.empty()) return false;
  struct stat St {};
  if (::stat(Folder.c_str(), &St) == 0) return S_ISDIR(St.st_mode);
  std::string Parent = DirName(Folder);
  // A path that is its own parent ends the recursion.
  if (Parent != Folder && !MakeFolders(Parent)) return false;
  return ::mkdir(Folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Stops at the first refused entry, so the count is also the length of the applied prefix: good,
// bad, good gives 1.
std::size_t ApplyEntries(TIniFile& Ini, std::string_view Section,
                         const std::vector<TIniEntry>& Entries) {
  std::size_t Count = 0;
  for (const TIniEntry& E : Entries) {
    if (!Ini.WriteString(Section, E.Key, E.Value)) break;
    ++Count;
  }
  return Count;
}

// Returns how many leading entries were saved; a failed save gives 0, whatever had been applied in
// memory.
std::size_t WriteStrings(const std::string& FileName, std::string_view Section,
                         const std::vector<TIniEntry>& Entries, const std::string& Seed) {
  std::string Content;
  switch (ReadWholeFile(FileName, Content)) {
    case rrOk:
      break;
    case rrMissing:
      // A new file starts as a copy of Seed, so its other settings are carried over. An unreadable
      // Seed means starting empty.
      if (!Seed.empty() && ReadWholeFile(Seed, Content) != rrOk) Content.clear();
      break;
    default:
      return 0;  // replacing what we could not read would lose it
  }
  TIniFile Ini(std::move(Content));
  std::size_t Count = ApplyEntries(Ini, Section, Entries);
  // With nothing applied the file is neither rewritten nor created.
  if (Count == 0) return 0;
  return SaveFileAtomic(FileName, Ini.Content()) ? Count : 0;
}

}  // namespace

// A missing file and an unreadable one both give empty content; Loaded is false for either.
TIniFile TIniFile::Load(const std::string& FileName, bool* Loaded) {
  std::string Content;
  bool Ok = ReadWholeFile(FileName, Content) == rrOk;
  if (!Ok) Content.clear();
  if (Loaded) *Loaded = Ok;
  return TIniFile(std::move(Content));
}

// Keys above the first section header are not found, since InSection is set by a header alone. If
// a key occurs twice in the section, the first one counts.
std::optional<std::string> TIniFile::Find(std::string_view Section, std::string_view Key,
                                          std::size_t MaxLen) const {
  TLineReader Reader(FContent);
  TLine Line;
  bool InSection = false;
  while (Reader.Next(Line)) {
    if (Line.Kind == lkSection) {
      if (InSection) return std::nullopt;  // only the first section of the name counts
      InSection = SameText(Line.Name, Section);
    } else if (InSection && Line.Kind == lkKey && SameText(Line.Name, Key)) {
      return std::string(Line.Value.substr(0, MaxLen));
    }
  }
  return std::nullopt;
}

std::string TIniFile::ReadString(std::string_view Section, std::string_view Key,
                                 std::string_view Default, std::size_t MaxLen) const {
  // Default stands in for an absent key only; "k=" is present and gives an empty string.
  if (std::optional<std::string> V = Find(Section, Key, MaxLen)) return *V;
  return std::string(Default.substr(0, MaxLen));
}

bool TIniFile::WriteString(std::string_view Section, std::string_view Key, std::string_view Value) {
  // Reading trims names, so one with outer blanks would not be found again and each write would
  // add another line.
  if (Key.empty() || Trim(Key) != Key || Trim(Section) != Section) return false;
  // The key "a=b" would read back as the key a, and one beginning with "[" as a section.
  if (Key.find('=') != std::string_view::npos || Key.front() == '[') return false;
  if (Section.find(']') != std::string_view::npos) return false;
  // A line break would let one value add lines or sections of its own.
  if (HasLineBreakOrNul(Section) || HasLineBreakOrNul(Key) || HasLineBreakOrNul(Value)) {
    return false;
  }

  // The file's own line end for the lines we add.
  std::size_t FirstNl = FContent.find('\n');
  const std::string_view Eol =
      (FirstNl != std::string::npos && FirstNl > 0 && FContent[FirstNl - 1] == '\r') ? "\r\n"
                                                                                     : "\n";
  std::string NewLine;
  NewLine.append(Key).append("=").append(Value);

  TLineReader Reader(FContent);
  TLine Line;
  bool InSection = false;
  bool Found = false;
  TLine LastFilled;  // the section's last non-blank line
  while (Reader.Next(Line)) {
    if (Line.Kind == lkSection) {
      if (InSection) break;
      if (SameText(Line.Name, Section)) {
        InSection = Found = true;
        // The header counts as filled, so a section without keys gets its first one right below
        // it.
        LastFilled = Line;
      }
    } else if (InSection) {
      if (Line.Kind == lkKey && SameText(Line.Name, Key)) {
        // The line's own end stays in place. The edit voids the views held by Reader and Line, so
        // the method must return at once.
        FContent.replace(Line.Start, Line.End - Line.Start, NewLine);
        return true;
      }
      if (Line.Kind != lkBlank) LastFilled = Line;
    }
  }

  if (Found) {
    // Inserting after the last filled line keeps the blank lines before the next section. Adding
    // y=2 to A in "[A]\nx=1\n\n[B]\n" inserts at offset 8, between x=1 and the blank line.
    std::string Insert;
    if (LastFilled.Next == LastFilled.End) Insert.append(Eol);  // the last line had no end
    Insert.append(NewLine).append(Eol);
    FContent.insert(LastFilled.Next, Insert);
    return true;
  }
  if (!FContent.empty() && FContent.back() != '\n') FContent.append(Eol);
  FContent.append("[").append(Section).append("]").append(Eol);
  FContent.append(NewLine).append(Eol);
  return true;
}

// Until the rename succeeds the target is untouched, so a failure leaves the old file whole; other
// readers see either the old content or the new.
bool SaveFileAtomic(const std::string& FileName, const std::string& Content) {
  std::string Target = FileName;
  struct stat Lst {};
  // Renaming onto a link would replace the link, so the file it leads to is made the target.
  if (::lstat(FileName.c_str(), &Lst) == 0 && S_ISLNK(Lst.st_mode)) {
    char Resolved[PATH_MAX];
    if (::realpath(FileName.c_str(), Resolved) != nullptr) Target = Resolved;
  }

  struct stat St {};
  bool Exists = false;
  if (::stat(Target.c_str(), &St) == 0) {
    if (!S_ISREG(St.st_mode)) return false;
    Exists = true;
  } else if (errno != ENOENT) {
    return false;
  }

  // In the target's own folder, because rename does not work across file systems. mkostemp writes
  // the chosen letters over the X's in place.
  std::string Temp = DirName(Target) + "/." + BaseName(Target) + ".XXXXXX";
  int Fd = ::mkostemp(Temp.data(), O_CLOEXEC);
  if (Fd < 0) return false;

  // mkostemp creates the file with mode 0600, so the mode must be set: the old file's, or for a
  // new one 0666 less the umask, which is 0644 with 022.
  bool Ok = ::fchmod(Fd, Exists ? (St.st_mode & 07777) : (0666 & ~CurrentUmask())) == 0;
  if (Ok && Exists && ::geteuid() == 0) {
    // Root saving a user's file keeps it the user's.
    if (::fchown(Fd, St.st_uid, St.st_gid) != 0) { /* the mode still holds */
    }
  }
  const TIniSaveFault Fault = gSaveFault.load();
  if (Ok && Fault == sfHalfWritten) {
    WriteAll(Fd, Content.data(), Content.size() / 2);
    Ok = false;
  }
  Ok = Ok && WriteAll(Fd, Content.data(), Content.size());
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete content.
  Ok = Ok && ::fsync(Fd) == 0;
  // close stands first so that it runs even after an earlier failure.
  Ok = ::close(Fd) == 0 && Ok;
  Ok = Ok && Fault != sfBeforeRename;
  Ok = Ok && ::rename(Temp.c_str(), Target.c_str()) == 0;
  if (!Ok) {
    ::unlink(Temp.c_str());
    return false;
  }
  // Make the rename itself durable; the file is already complete either way.
  int Dir = ::open(DirName(Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Dir >= 0) {
    ::fsync(Dir);
    ::close(Dir);
  }
  return true;
}

std::string IniReadString(const std::string& FileName, std::string_view Section,
                          std::string_view Key, std::string_view Default, std::size_t MaxLen) {
  return TIniFile::Load(FileName).ReadString(Section, Key, Default, MaxLen);
}

std::size_t IniWriteStrings(const std::string& FileName, std::string_view Section,
                            const std::vector<TIniEntry>& Entries, const std::string& Seed) {
  return WriteStrings(FileName, Section, Entries, Seed);
}

bool IniWriteString(const std::string& FileName, std::string_view Section, std::string_view Key,
                    std::string_view Value) {
  // With a single entry the count is 1 on success and 0 otherwise.
  return WriteStrings(FileName, Section, {{std::string(Key), std::string(Value)}}, "") == 1;
}

std::string UserConfigFolder() {
  std::string Base;
  // A relative path is ignored here and for HOME below, as it would depend on the current folder.
  if (const char* Xdg = std::getenv("XDG_CONFIG_HOME"); Xdg && Xdg[0] == '/') {
    Base = Xdg;
  } else {
    std::string Home;
    if (const char* H = std::getenv("HOME"); H && H[0] == '/') {
      Home = H;
    } else {
      struct passwd Pw {};
      struct passwd* Result = nullptr;
      char Buf[4096];
      if (::getpwuid_r(::getuid(), &Pw, Buf, sizeof Buf, &Result) == 0 && Result &&
          Result->pw_dir && Result->pw_dir[0] == '/') {
        // pw_dir points into Buf, so it is copied before Buf goes out of scope.
        Home = Result->pw_dir;
      }
    }
    if (Home.empty()) return std::string();
    Base = Home + "/.config";
  }
  while (Base.size() > 1 && Base.back() == '/') Base.pop_back();
  return Base + "/mirsek/";
}

// When the folder cannot be written, reading stays with its file until the user has one of their
// own: the first call gives {Own, User}, and after a save {User, User}.
TProfileLocation ChooseProfileLocation(const std::string& Folder, const std::string& Name) {
  const std::string Own = Folder + Name;
  // Saving creates a temporary file and renames it, so the folder itself must be writable and
  // searchable, not just the file.
  bool Writable = ::access(Folder.c_str(), W_OK | X_OK) == 0;
  if (Writable && ::access(Own.c_str(), F_OK) == 0) Writable = ::access(Own.c_str(), W_OK) == 0;
  const std::string UserFolder = Writable ? std::string() : UserConfigFolder();
  if (UserFolder.empty()) return {Own, Own};  // writable, or no home to fall back to
  const std::string User = UserFolder + Name;
  return {::access(User.c_str(), F_OK) == 0 ? User : Own, User};
}

std::size_t IniWriteStrings(const TProfileLocation& Location, std::string_view Section,
                            const std::vector<TIniEntry>& Entries) {
  if (Location.WritePath == Location.ReadPath) {
    return WriteStrings(Location.WritePath, Section, Entries, "");
  }
  if (!MakeFolders(DirName(Location.WritePath))) return 0;
  // ReadPath serves as the seed, so the user's first file begins with the settings read so far.
  return WriteStrings(Location.WritePath, Section, Entries, Location.ReadPath);
}

// The fault stays in force for every later save until it is set back to sfNone.
void SetIniSaveFaultForTesting(TIniSaveFault Fault) { gSaveFault.store(Fault); }

}  // namespace mirsek
