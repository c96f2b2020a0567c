#include "app/ResultModel.h"

#include <QFileIconProvider>
#include <QMimeType>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <system_error>
#include <thread>

#include "engine/Comparers.h"
#include "shell/FileInfo.h"

namespace mirsek {

const int TResultModel::DefaultWidths[ColumnCount] = {100, 150, 75, 75, 75, 75};

namespace {

constexpr std::size_t ChunkSize = 1u << 20;

const char* const Captions[TResultModel::ColumnCount] = {
    QT_TRANSLATE_NOOP("mirsek::TResultModel", "Filename"),
    QT_TRANSLATE_NOOP("mirsek::TResultModel", "Folder"),
    QT_TRANSLATE_NOOP("mirsek::TResultModel", "Size"),
    QT_TRANSLATE_NOOP("mirsek::TResultModel", "Date last modified"),
    QT_TRANSLATE_NOOP("mirsek::TResultModel", "Date last accessed"),
    QT_TRANSLATE_NOOP("mirsek::TResultModel", "Date created")};
constexpr int SizeColumn = 2;

std::uint16_t Clip(std::size_t Len) {
  return static_cast<std::uint16_t>(std::min<std::size_t>(Len, 0xFFFF));
}

}  // namespace

TResultModel::TResultModel(QObject* Parent) : QAbstractTableModel(Parent) {}
TResultModel::~TResultModel() = default;

int TResultModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : Count();
}

int TResultModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : ColumnCount;
}

Qt::ItemFlags TResultModel::flags(const QModelIndex& Index) const {
  if (!Index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags Flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (Index.column() == 0 && FRenameIndex.isValid() && Index.row() == FRenameIndex.row())
    Flags |= Qt::ItemIsEditable;
  return Flags;
}

bool TResultModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  if (Role != Qt::EditRole || !(flags(Index) & Qt::ItemIsEditable)) return false;
  const int Row = Index.row();
  if (FRenameHandler) FRenameHandler(Row, Value.toString());
  return true;
}

void TResultModel::SetRenameRow(int Row) {
  FRenameIndex =
      Row >= 0 && Row < Count() ? QPersistentModelIndex(index(Row, 0)) : QPersistentModelIndex();
}

int TResultModel::RenameRow() const { return FRenameIndex.isValid() ? FRenameIndex.row() : -1; }

QVariant TResultModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Index.row() >= Count()) return {};
  if (Role == Qt::DisplayRole) return ScreenText(Text(Index.row(), Index.column()));
  if (Role == Qt::EditRole && Index.column() == 0) {
    return TextFromBytes(Text(Index.row(), Index.column()));
  }
  if (Role == Qt::DecorationRole && Index.column() == 0) return Icon(ImageIndex(Index.row()));
  // Sizes line up by their last digit.
  if (Role == Qt::TextAlignmentRole && Index.column() == SizeColumn)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  return {};
}

QVariant TResultModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  // The caption is also the tool tip, for a column too narrow to show it.
  if (Orientation == Qt::Horizontal && (Role == Qt::DisplayRole || Role == Qt::ToolTipRole) &&
      Section >= 0 && Section < ColumnCount)
    return tr(Captions[Section]);
  if (Orientation == Qt::Horizontal && Role == Qt::TextAlignmentRole && Section == SizeColumn)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  return QAbstractTableModel::headerData(Section, Orientation, Role);
}

char* TResultModel::Allocate(std::size_t Size) {
  if (FChunks.empty() || FChunkSize - FChunkUsed < Size) {
    FChunkSize = std::max(ChunkSize, Size);
    FChunks.push_back(std::make_unique_for_overwrite<char[]>(FChunkSize));
    FChunkUsed = 0;
  }
  char* P = FChunks.back().get() + FChunkUsed;
  FChunkUsed += Size;
  return P;
}

std::uint32_t TResultModel::InternFolder(std::string_view Folder) {
  // Rows come folder by folder, so the last folder is nearly always the one.
  if (!FFolders.empty() && FFolders[FLastFolder] == Folder) return FLastFolder;
  auto It = FFolderIndex.find(Folder);
  if (It == FFolderIndex.end()) {
    FFolders.emplace_back(Folder);
    It = FFolderIndex
             .emplace(std::string_view(FFolders.back()),
                      static_cast<std::uint32_t>(FFolders.size() - 1))
             .first;
  }
  FLastFolder = It->second;
  return FLastFolder;
}

void TResultModel::Add(const std::string_view (&Texts)[5], std::uint32_t Folder) {
  TRow Row{};
  std::size_t Total = 0;
  for (int K = 0; K < 5; ++K) {
    Row.Len[K] = Clip(Texts[K].size());
    Total += Row.Len[K];
  }
  char* P = Allocate(Total);
  Row.Text = P;
  for (int K = 0; K < 5; ++K) {
    std::memcpy(P, Texts[K].data(), Row.Len[K]);
    P += Row.Len[K];
  }
  Row.Folder = Folder;
  Row.Icon = NoIcon;
  FRows.push_back(Row);
}

void TResultModel::Append(const TResultRow* Rows, std::size_t Count) {
  if (Count == 0) return;
  const int First = this->Count();
  beginInsertRows(QModelIndex(), First, First + static_cast<int>(Count) - 1);
  for (std::size_t I = 0; I < Count; ++I) {
    const TResultRow& R = Rows[I];
    const std::string_view Texts[5] = {R.Caption, R.SubItems[1], R.SubItems[2], R.SubItems[3],
                                       R.SubItems[4]};
    Add(Texts, InternFolder(R.SubItems[0]));
  }
  endInsertRows();
}

void TResultModel::Append(const TPackedRun& Run) {
  if (Run.empty()) return;
  const int First = Count();
  beginInsertRows(QModelIndex(), First, First + static_cast<int>(Run.size()) - 1);
  for (std::size_t I = 0; I < Run.size(); ++I) {
    const TPackedRow& R = Run.Rows[I];
    // The row's folder is the one of the row before when the queue says so.
    const std::uint32_t Folder =
        Run.SameFolderAsBefore(I) ? FLastFolder : InternFolder(Run.Folder(I));
    const std::string_view All = Run.Texts(I);
    if (All.size() <= 0xFFFF) {
      // Every text fits its length field: the five lie together as the model keeps them.
      char* P = Allocate(All.size());
      std::memcpy(P, All.data(), All.size());
      TRow Row{};
      Row.Text = P;
      for (int K = 0; K < 5; ++K) Row.Len[K] = static_cast<std::uint16_t>(R.Len[K]);
      Row.Folder = Folder;
      Row.Icon = NoIcon;
      FRows.push_back(Row);
    } else {
      const std::string_view Texts[5] = {Run.Text(I, 0), Run.Text(I, 1), Run.Text(I, 2),
                                         Run.Text(I, 3), Run.Text(I, 4)};
      Add(Texts, Folder);
    }
  }
  endInsertRows();
}

void TResultModel::Clear() {
  beginResetModel();
  std::vector<TRow>().swap(FRows);
  FChunks.clear();
  FChunkUsed = FChunkSize = 0;
  FFolderIndex.clear();
  FFolders.clear();
  FLastFolder = 0;
  endResetModel();
}

void TResultModel::RemoveRow(int Row) {
  if (Row < 0 || Row >= Count()) return;
  beginRemoveRows(QModelIndex(), Row, Row);
  FRows.erase(FRows.begin() + Row);
  endRemoveRows();
}

void TResultModel::SetCaption(int Row, std::string_view Caption) {
  if (Row < 0 || Row >= Count()) return;
  TRow& R = FRows[static_cast<std::size_t>(Row)];
  std::string_view Rest(R.Text + R.Len[0], std::size_t(R.Len[1]) + R.Len[2] + R.Len[3] + R.Len[4]);
  const std::uint16_t Len = Clip(Caption.size());
  char* P = Allocate(std::size_t(Len) + Rest.size());
  std::memcpy(P, Caption.data(), Len);
  std::memcpy(P + Len, Rest.data(), Rest.size());
  R.Text = P;
  R.Len[0] = Len;
  R.Icon = NoIcon;  // the new name may be of another type
  emit dataChanged(index(Row, 0), index(Row, ColumnCount - 1));
}

std::string_view TResultModel::Text(int Row, int Column) const {
  const TRow& R = FRows[static_cast<std::size_t>(Row)];
  if (Column == 1) return FFolders[R.Folder];
  const int K = Column == 0 ? 0 : Column - 1;  // position among the texts of the row
  if (K < 0 || K >= 5) return {};
  std::size_t Off = 0;
  for (int I = 0; I < K; ++I) Off += R.Len[I];
  return {R.Text + Off, R.Len[K]};
}

std::string TResultModel::Path(int Row) const {
  std::string P(Folder(Row));
  P += Caption(Row);
  return P;
}

std::uint16_t TResultModel::IconFor(std::string_view Caption) const {
  // By name only: opening every listed file to look at its contents would cost too much.
  const QMimeType Type =
      FMimeDb.mimeTypeForFile(TextFromBytes(Caption), QMimeDatabase::MatchExtension);
  const QString Key = Type.name();
  auto It = FIconIndex.constFind(Key);
  if (It != FIconIndex.cend()) return *It;

  QIcon Icon = QIcon::fromTheme(Type.iconName());
  if (Icon.isNull()) Icon = QIcon::fromTheme(Type.genericIconName());
  if (Icon.isNull()) Icon = QFileIconProvider().icon(QFileIconProvider::File);
  const auto Index = static_cast<std::uint16_t>(FIcons.size());
  FIcons.push_back(Icon);
  FIconIndex.insert(Key, Index);
  return Index;
}

int TResultModel::ImageIndex(int Row) const {
  const TRow& R = FRows[static_cast<std::size_t>(Row)];
  if (R.Icon == NoIcon) R.Icon = IconFor(Caption(Row));
  return R.Icon;
}

namespace {

// A row's sort key beside its number, so that the sort reads keys that lie together.
template <class TKey>
struct TKeyed {
  TKey Key;
  std::uint32_t Row;
};

// The first sixteen bytes of a text as one number, zeros after its end: numbers that differ
// order their texts as the byte comparison does; equal ones leave it to the whole texts.
__extension__ using TPrefix = unsigned __int128;
TPrefix Prefix(std::string_view S) {
  TPrefix P = 0;
  for (std::size_t I = 0; I < 16; ++I)
    P = P << 8 | (I < S.size() ? static_cast<unsigned char>(S[I]) : 0u);
  return P;
}

// Fn(First, Last) on parts of 0..N, on several threads when N is large: reading the keys of
// a million rows took most of a sort's time on one.
template <class TFn>
void InParts(std::size_t N, TFn Fn) {
  constexpr std::size_t MinPart = 50000;
  const std::size_t Threads = std::clamp<std::size_t>(
      N / MinPart, 1, std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  if (Threads <= 1) return Fn(std::size_t{0}, N);
  const std::size_t Part = (N + Threads - 1) / Threads;
  std::vector<std::thread> Pool;
  Pool.reserve(Threads);
  std::size_t Given = 1;  // parts 1 to Given - 1 run on threads of their own
  for (; Given < Threads; ++Given) {
    try {
      Pool.emplace_back(Fn, std::min(N, Given * Part), std::min(N, (Given + 1) * Part));
    } catch (const std::system_error&) {
      break;  // a limit on threads: this thread reads the rest
    }
  }
  Fn(std::size_t{0}, std::min(N, Part));
  for (std::size_t T = Given; T < Threads; ++T)
    Fn(std::min(N, T * Part), std::min(N, (T + 1) * Part));
  for (std::thread& T : Pool) T.join();
}

template <class TKey, class TLess>
std::vector<std::uint32_t> OrderOf(std::vector<TKeyed<TKey>>& Keys, TLess Less) {
  std::stable_sort(Keys.begin(), Keys.end(), Less);
  std::vector<std::uint32_t> Order(Keys.size());
  for (std::size_t I = 0; I < Keys.size(); ++I) Order[I] = Keys[I].Row;
  return Order;
}

}  // namespace

void TResultModel::Sort(int Column, bool Ascending, const TFormatSettings& Fs) {
  if (Column < 0 || Column >= ColumnCount) return;
  const std::size_t N = FRows.size();
  const int C = Column;
  std::vector<std::uint32_t> Order;

  // Sizes and dates are read once per row rather than once per comparison; the key
  // comparison is the one the comparers make (CompareStrValues, CompareIntValues,
  // CompareDateTimeValues).
  if (C == 0) {
    std::vector<TKeyed<TPrefix>> Keys(N);
    InParts(N, [&](std::size_t First, std::size_t Last) {
      for (std::size_t I = First; I < Last; ++I)
        Keys[I] = {Prefix(Caption(static_cast<int>(I))), static_cast<std::uint32_t>(I)};
    });
    Order = OrderOf(Keys, [&](const TKeyed<TPrefix>& A, const TKeyed<TPrefix>& B) {
      if (A.Key != B.Key) return Ascending ? A.Key < B.Key : A.Key > B.Key;
      return CompareStrValues(Caption(static_cast<int>(A.Row)), Caption(static_cast<int>(B.Row)),
                              Ascending) < 0;
    });
  } else if (C == 1) {
    // Folders repeat: order the distinct ones, then the rows by their folder's rank, counted
    // out rank by rank (which keeps the rows of one folder in their order).
    std::vector<std::uint32_t> Folders(FFolders.size());
    std::iota(Folders.begin(), Folders.end(), 0u);
    std::sort(Folders.begin(), Folders.end(), [&](std::uint32_t A, std::uint32_t B) {
      return CompareStrValues(FFolders[A], FFolders[B], true) < 0;
    });
    const std::size_t F = FFolders.size();
    std::vector<std::uint32_t> Rank(F);
    for (std::size_t I = 0; I < F; ++I)
      Rank[Folders[I]] = static_cast<std::uint32_t>(Ascending ? I : F - 1 - I);
    std::vector<std::size_t> Start(F + 1, 0);
    for (const TRow& R : FRows) ++Start[Rank[R.Folder] + 1];
    for (std::size_t I = 0; I < F; ++I) Start[I + 1] += Start[I];
    Order.resize(N);
    for (std::size_t I = 0; I < N; ++I)
      Order[Start[Rank[FRows[I].Folder]]++] = static_cast<std::uint32_t>(I);
  } else if (C == 2) {
    std::vector<TKeyed<std::int64_t>> Keys(N);
    InParts(N, [&](std::size_t First, std::size_t Last) {
      for (std::size_t I = First; I < Last; ++I)
        Keys[I] = {StrToInt64Def(Text(static_cast<int>(I), C), 0), static_cast<std::uint32_t>(I)};
    });
    Order = OrderOf(Keys, [&](const TKeyed<std::int64_t>& A, const TKeyed<std::int64_t>& B) {
      return Ascending ? A.Key < B.Key : A.Key > B.Key;
    });
  } else {
    // Reading a date costs most: rows share their texts often.
    std::vector<TKeyed<TDateTime>> Keys(N);
    InParts(N, [&](std::size_t First, std::size_t Last) {
      std::string_view Before;
      TDateTime Value = 0;
      for (std::size_t I = First; I < Last; ++I) {
        const std::string_view T = Text(static_cast<int>(I), C);
        if (I == First || T != Before) {
          if (!TryStrToDateTime(T, Value, Fs)) Value = 0;
          Before = T;
        }
        Keys[I] = {Value, static_cast<std::uint32_t>(I)};
      }
    });
    constexpr double OneMs = 1.0 / 86400000.0;
    Order = OrderOf(Keys, [&](const TKeyed<TDateTime>& A, const TKeyed<TDateTime>& B) {
      const double P = Ascending ? A.Key : B.Key;
      const double Q = Ascending ? B.Key : A.Key;
      return !(std::fabs(P - Q) < OneMs) && P < Q;
    });
  }

  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<TRow> Sorted;
  Sorted.reserve(N);
  std::vector<int> NewRow(N);
  for (std::size_t I = 0; I < N; ++I) {
    Sorted.push_back(FRows[Order[I]]);
    NewRow[Order[I]] = static_cast<int>(I);
  }
  FRows.swap(Sorted);
  const QModelIndexList Old = persistentIndexList();
  QModelIndexList New;
  New.reserve(Old.size());
  for (const QModelIndex& I : Old)
    New.push_back(index(NewRow[static_cast<std::size_t>(I.row())], I.column()));
  changePersistentIndexList(Old, New);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace mirsek
