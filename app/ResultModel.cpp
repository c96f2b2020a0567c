#include "app/ResultModel.h"

#include <QFileIconProvider>
#include <QMimeType>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <system_error>
#include <thread>

#include "platform/WorkerPool.h"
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

// A sub-item's length stops short of the mark of a row with values.
std::uint16_t Clip(std::size_t Len, std::size_t Max = 0xFFFE) {
  return static_cast<std::uint16_t>(std::min<std::size_t>(Len, Max));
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

// Leaves the stored text as it is and hands the typed name to the handler; true says the edit was
// accepted, not that the name changed.
bool TResultModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  if (Role != Qt::EditRole || !(flags(Index) & Qt::ItemIsEditable)) return false;
  const int Row = Index.row();
  if (FRenameHandler) FRenameHandler(Row, Value.toString());
  return true;
}

// A persistent index follows the row through inserts, removals and sorting, so the same file's
// name stays editable. A row out of range, such as -1, ends the renaming, and so does removing the
// row.
void TResultModel::SetRenameRow(int Row) {
  FRenameIndex =
      Row >= 0 && Row < Count() ? QPersistentModelIndex(index(Row, 0)) : QPersistentModelIndex();
}

int TResultModel::RenameRow() const { return FRenameIndex.isValid() ? FRenameIndex.row() : -1; }

QVariant TResultModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Index.row() >= Count()) return {};
  if (Role == Qt::DisplayRole) {
    if (Index.column() == 0) return ScreenText(Caption(Index.row()));
    if (Index.column() == 1) return ScreenText(Folder(Index.row()));
    return ScreenText(Text(Index.row(), Index.column()));
  }
  if (Role == Qt::EditRole && Index.column() == 0) return TextFromBytes(Caption(Index.row()));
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

// Hands out the next Size bytes of the last chunk, or starts a new chunk when they don't fit; the
// old chunk's rest stays unused. A chunk must not be resized or moved, because rows point into it.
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
    Row.Len[K] = Clip(Texts[K].size(), K == 0 ? 0xFFFF : 0xFFFE);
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
  if (!FValues.empty()) FValues.push_back(TRowValues{});
  if (!FOrder.empty()) FOrder.push_back(static_cast<std::uint32_t>(FRows.size() - 1));
}

void TResultModel::Add(std::string_view Caption, const TRowValues& Values, std::uint32_t Folder) {
  TRow Row{};
  Row.Len[0] = Clip(Caption.size(), 0xFFFF);
  Row.Len[1] = ValuesMark;
  char* P = Allocate(Row.Len[0]);
  Row.Text = P;
  std::memcpy(P, Caption.data(), Row.Len[0]);
  Row.Folder = Folder;
  Row.Icon = NoIcon;
  // The rows before, of texts only, get values they never read.
  if (FValues.size() < FRows.size()) FValues.resize(FRows.size(), TRowValues{});
  FRows.push_back(Row);
  FValues.push_back(Values);
  if (!FOrder.empty()) FOrder.push_back(static_cast<std::uint32_t>(FRows.size() - 1));
}

void TResultModel::Append(const TResultRow* Rows, std::size_t Count) {
  if (Count == 0) return;
  const int First = this->Count();
  beginInsertRows(QModelIndex(), First, First + static_cast<int>(Count) - 1);
  for (std::size_t I = 0; I < Count; ++I) {
    const TResultRow& R = Rows[I];
    if (R.HasValues) {
      Add(R.Caption, R.Values, InternFolder(R.SubItems[0]));
      continue;
    }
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
    if (Run.HasValues(I)) {
      Add(Run.Text(I, 0), Run.Values(I), Folder);
    } else if (All.size() <= 0xFFFE) {
      // Every text fits its length field: the five lie together as the model keeps them.
      char* P = Allocate(All.size());
      std::memcpy(P, All.data(), All.size());
      TRow Row{};
      Row.Text = P;
      for (int K = 0; K < 5; ++K) Row.Len[K] = static_cast<std::uint16_t>(R.Len[K]);
      Row.Folder = Folder;
      Row.Icon = NoIcon;
      FRows.push_back(Row);
      if (!FValues.empty()) FValues.push_back(TRowValues{});
      if (!FOrder.empty()) FOrder.push_back(static_cast<std::uint32_t>(FRows.size() - 1));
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
  FRows.clear();
  FValues.clear();
  TBuffer<std::uint32_t>().swap(FOrder);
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
  const std::size_t S = At(Row);
  FRows.erase(S);
  if (!FValues.empty()) FValues.erase(S);
  if (!FOrder.empty()) {
    FOrder.erase(FOrder.begin() + Row);
    for (std::uint32_t& O : FOrder)
      if (O > S) --O;
  }
  endRemoveRows();
}

void TResultModel::SetCaption(int Row, std::string_view Caption) {
  if (Row < 0 || Row >= Count()) return;
  TRow& R = FRows[At(Row)];
  const std::size_t RestSize =
      R.Len[1] == ValuesMark ? 0 : std::size_t(R.Len[1]) + R.Len[2] + R.Len[3] + R.Len[4];
  const std::string_view Rest(R.Text + R.Len[0], RestSize);
  const std::uint16_t Len = Clip(Caption.size(), 0xFFFF);
  char* P = Allocate(std::size_t(Len) + Rest.size());
  std::memcpy(P, Caption.data(), Len);
  std::memcpy(P + Len, Rest.data(), Rest.size());
  R.Text = P;
  R.Len[0] = Len;
  R.Icon = NoIcon;  // the new name may be of another type
  emit dataChanged(index(Row, 0), index(Row, ColumnCount - 1));
}

std::string_view TResultModel::Caption(int Row) const {
  const TRow& R = FRows[At(Row)];
  return {R.Text, R.Len[0]};
}

std::string_view TResultModel::Folder(int Row) const { return FFolders[FRows[At(Row)].Folder]; }

bool TResultModel::HasValues(int Row) const { return FRows[At(Row)].Len[1] == ValuesMark; }

TRowValues TResultModel::Values(int Row) const {
  return HasValues(Row) ? FValues[At(Row)] : TRowValues{};
}

std::string_view TResultModel::Kept(const TRow& R, int K) const {
  std::size_t Off = 0;
  for (int I = 0; I < K; ++I) Off += R.Len[I];
  return {R.Text + Off, R.Len[K]};
}

std::string TResultModel::Text(int Row, int Column) const {
  if (Column == 0) return std::string(Caption(Row));
  if (Column == 1) return std::string(Folder(Row));
  if (Column < 2 || Column >= ColumnCount) return {};
  const TRow& R = FRows[At(Row)];
  if (R.Len[1] != ValuesMark) return std::string(Kept(R, Column - 1));
  const TRowValues V = Values(Row);
  switch (Column) {
    case 2:
      return RowSizeText(V.Size);
    case 3:
      return RowDateTimeText(V.Modified);
    case 4:
      return RowDateTimeText(V.Accessed);
    default:
      return RowDateTimeText(V.Created);
  }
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
  const TRow& R = FRows[At(Row)];
  if (R.Icon == NoIcon) R.Icon = IconFor(Caption(Row));
  return R.Icon;
}

namespace {

// The order of CompareStrValues (unsigned bytes, a prefix first), with the library's memcmp:
// its loop of single bytes made a sort of many folders that share a long start take 0.15 s.
bool BytesBefore(std::string_view A, std::string_view B) { return A.compare(B) < 0; }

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

// The threads a sort of N rows runs on: one for a short list, as many as there are
// processors (up to 8) for a long one, a power of two so that the parts merge in pairs.
std::size_t SortThreads(std::size_t N) {
  constexpr std::size_t MinPart = 50000;
  const std::size_t Most =
      std::min<std::size_t>({N / MinPart, 8, std::max(std::thread::hardware_concurrency(), 1u)});
  std::size_t T = 1;
  while (T * 2 <= Most) T *= 2;
  return T;
}

// Fn(0) to Fn(Count - 1) on the shared pool's threads and this one, returning when all have;
// starting threads for every step of a sort cost it milliseconds.
template <class TFn>
void RunEach(std::size_t Count, TFn Fn) {
  if (Count <= 1) {
    if (Count == 1) Fn(std::size_t{0});
    return;
  }
  TWorkerPool::Shared().Run(Count, [&Fn](std::size_t K) { Fn(K); });
}

// Fn(First, Last) on parts of 0..N, on several threads when N is large: reading the keys of
// a million rows took most of a sort's time on one.
template <class TFn>
void InParts(std::size_t N, TFn Fn) {
  const std::size_t Threads = SortThreads(N);
  RunEach(Threads, [&](std::size_t K) { Fn(N * K / Threads, N * (K + 1) / Threads); });
}

// How many of the first K elements of the stable merge of the sorted A and B come from A
// (an element of A goes before an equal one of B).
template <class T, class TLess>
std::size_t TakenFromFirst(const T* A, std::size_t NA, const T* B, std::size_t NB, std::size_t K,
                           TLess& Less) {
  std::size_t Lo = K > NB ? K - NB : 0, Hi = std::min(K, NA);
  while (Lo < Hi) {
    const std::size_t I = Lo + (Hi - Lo + 1) / 2;  // A[I - 1] is then among the first K?
    if (Less(B[K - I], A[I - 1]))
      Hi = I - 1;
    else
      Lo = I;
  }
  return Lo;
}

// std::stable_sort's order, got on several threads: each part sorted on its own, then the
// parts merged in pairs, the earlier part's rows first among equal ones.
template <class T, class TLess>
void StableSort(TBuffer<T>& V, TLess Less) {
  const std::size_t N = V.size();
  const std::size_t Parts = SortThreads(N);
  if (Parts <= 1) return std::stable_sort(V.begin(), V.end(), Less);
  std::vector<std::size_t> Bound(Parts + 1);
  for (std::size_t K = 0; K <= Parts; ++K) Bound[K] = N * K / Parts;
  RunEach(Parts, [&](std::size_t K) {
    std::stable_sort(V.begin() + static_cast<std::ptrdiff_t>(Bound[K]),
                     V.begin() + static_cast<std::ptrdiff_t>(Bound[K + 1]), Less);
  });
  TBuffer<T> Other;
  Other.resize(N);
  T* From = V.data();
  T* To = Other.data();
  // Each round merges pairs of runs; every merge is cut into pieces of the output so that
  // all the threads work in every round, the last one included.
  for (std::size_t W = 1; W < Parts; W *= 2) {
    const std::size_t Pieces = 2 * W;  // per merge
    RunEach(Parts, [&](std::size_t K) {
      const std::size_t J = K / Pieces, P = K % Pieces;
      const T* A = From + Bound[2 * W * J];
      const T* B = From + Bound[2 * W * J + W];
      const std::size_t NA = Bound[2 * W * J + W] - Bound[2 * W * J];
      const std::size_t NB = Bound[2 * W * (J + 1)] - Bound[2 * W * J + W];
      const std::size_t First = (NA + NB) * P / Pieces, Last = (NA + NB) * (P + 1) / Pieces;
      const std::size_t I0 = TakenFromFirst(A, NA, B, NB, First, Less);
      const std::size_t I1 = TakenFromFirst(A, NA, B, NB, Last, Less);
      std::merge(A + I0, A + I1, B + (First - I0), B + (Last - I1), To + Bound[2 * W * J] + First,
                 Less);
    });
    std::swap(From, To);
  }
  if (From != V.data()) V.swap(Other);
}

template <class TKey, class TLess>
TBuffer<std::uint32_t> OrderOf(TBuffer<TKeyed<TKey>>& Keys, TLess Less) {
  StableSort(Keys, Less);
  TBuffer<std::uint32_t> Order;
  Order.resize(Keys.size());
  InParts(Keys.size(), [&](std::size_t First, std::size_t Last) {
    for (std::size_t I = First; I < Last; ++I) Order[I] = Keys[I].Row;
  });
  return Order;
}

template <class TKey>
TBuffer<TKeyed<TKey>> KeyBuffer(std::size_t N) {
  TBuffer<TKeyed<TKey>> Keys;
  Keys.resize(N);
  return Keys;
}

}  // namespace

void TResultModel::Sort(int Column, bool Ascending, const TFormatSettings& Fs) {
  if (Column < 0 || Column >= ColumnCount) return;
  const std::size_t N = FRows.size();
  const int C = Column;

  // The keys are read in the order the rows lie, which is the order they came in and that of
  // their bytes: row S is at position Pos[S] of the list now. Each key carries that position,
  // which orders rows of equal keys as they stand.
  TBuffer<std::uint32_t> Pos;
  if (!FOrder.empty()) {
    Pos.resize(N);
    InParts(N, [&](std::size_t First, std::size_t Last) {
      for (std::size_t I = First; I < Last; ++I) Pos[FOrder[I]] = static_cast<std::uint32_t>(I);
    });
  }
  const auto PosOf = [&](std::size_t S) {
    return static_cast<std::uint32_t>(Pos.empty() ? S : Pos[S]);
  };
  // Order[I]: the position now of the row that goes to position I.
  TBuffer<std::uint32_t> Order;

  // Sizes and dates are read once per row rather than once per comparison; the key
  // comparison is the one the comparers make (CompareStrValues, CompareIntValues,
  // CompareDateTimeValues).
  if (C == 0) {
    auto Keys = KeyBuffer<TPrefix>(N);
    InParts(N, [&](std::size_t First, std::size_t Last) {
      for (std::size_t S = First; S < Last; ++S)
        Keys[S] = {Prefix({FRows[S].Text, FRows[S].Len[0]}), PosOf(S)};
    });
    Order = OrderOf(Keys, [&](const TKeyed<TPrefix>& A, const TKeyed<TPrefix>& B) {
      if (A.Key != B.Key) return Ascending ? A.Key < B.Key : A.Key > B.Key;
      const std::string_view X = Caption(static_cast<int>(A.Row));
      const std::string_view Y = Caption(static_cast<int>(B.Row));
      if (X != Y) return Ascending ? BytesBefore(X, Y) : BytesBefore(Y, X);
      return A.Row < B.Row;
    });
  } else if (C == 1) {
    // Folders repeat: order the distinct ones, then the rows by their folder's rank, counted
    // out rank by rank (which keeps the rows of one folder in their order). Folders share
    // long starts: after the one they all share, the next sixteen bytes mostly tell them
    // apart, read from an array that lies together.
    const std::size_t F = FFolders.size();
    std::size_t Common = F > 0 ? FFolders[0].size() : 0;
    for (std::size_t I = 1; I < F && Common > 0; ++I) {
      const std::string& A = FFolders[0];
      const std::string& B = FFolders[I];
      Common = std::min(Common, B.size());
      Common = static_cast<std::size_t>(
          std::mismatch(A.begin(), A.begin() + static_cast<std::ptrdiff_t>(Common), B.begin())
              .first -
          A.begin());
    }
    auto FolderKeys = KeyBuffer<TPrefix>(F);
    for (std::size_t I = 0; I < F; ++I)
      FolderKeys[I] = {Prefix(std::string_view(FFolders[I]).substr(Common)),
                       static_cast<std::uint32_t>(I)};
    StableSort(FolderKeys, [&](const TKeyed<TPrefix>& A, const TKeyed<TPrefix>& B) {
      if (A.Key != B.Key) return A.Key < B.Key;
      return BytesBefore(FFolders[A.Row], FFolders[B.Row]);
    });
    std::vector<std::uint32_t> Rank(F);
    for (std::size_t I = 0; I < F; ++I)
      Rank[FolderKeys[I].Row] = static_cast<std::uint32_t>(Ascending ? I : F - 1 - I);
    // Each row's rank read where the rows lie, so that the count in the list's order reads a
    // small array rather than every row again.
    TBuffer<std::uint32_t> RankOf;
    RankOf.resize(N);
    InParts(N, [&](std::size_t First, std::size_t Last) {
      for (std::size_t S = First; S < Last; ++S) RankOf[S] = Rank[FRows[S].Folder];
    });
    std::vector<std::size_t> Start(F + 1, 0);
    for (std::size_t S = 0; S < N; ++S) ++Start[RankOf[S] + 1];
    for (std::size_t I = 0; I < F; ++I) Start[I + 1] += Start[I];
    Order.resize(N);
    for (std::size_t I = 0; I < N; ++I)
      Order[Start[RankOf[At(static_cast<int>(I))]]++] = static_cast<std::uint32_t>(I);
  } else if (C == 2) {
    auto Keys = KeyBuffer<std::int64_t>(N);
    InParts(N, [&](std::size_t First, std::size_t Last) {
      for (std::size_t S = First; S < Last; ++S) {
        const TRow& R = FRows[S];
        // A row's size text is its size written in decimal, which reads back as the size.
        const std::int64_t Size =
            R.Len[1] == ValuesMark ? FValues[S].Size : StrToInt64Def(Kept(R, 1), 0);
        Keys[S] = {Size, PosOf(S)};
      }
    });
    Order = OrderOf(Keys, [&](const TKeyed<std::int64_t>& A, const TKeyed<std::int64_t>& B) {
      if (A.Key != B.Key) return Ascending ? A.Key < B.Key : A.Key > B.Key;
      return A.Row < B.Row;
    });
  } else {
    // A date kept as a value sorts as its text would read back; reading a text costs most,
    // and rows share their texts often.
    const TRowDateKeys DateKey(FormatSettings(), Fs);
    auto Keys = KeyBuffer<TDateTime>(N);
    InParts(N, [&](std::size_t First, std::size_t Last) {
      std::string_view Before;
      bool HaveBefore = false;
      TDateTime Value = 0;
      for (std::size_t S = First; S < Last; ++S) {
        const TRow& R = FRows[S];
        if (R.Len[1] == ValuesMark) {
          const TRowValues& V = FValues[S];
          Keys[S] = {DateKey(C == 3 ? V.Modified : C == 4 ? V.Accessed : V.Created), PosOf(S)};
          continue;
        }
        const std::string_view T = Kept(R, C - 1);
        if (!HaveBefore || T != Before) {
          if (!TryStrToDateTime(T, Value, Fs)) Value = 0;
          Before = T;
          HaveBefore = true;
        }
        Keys[S] = {Value, PosOf(S)};
      }
    });
    constexpr double OneMs = 1.0 / 86400000.0;
    Order = OrderOf(Keys, [&](const TKeyed<TDateTime>& A, const TKeyed<TDateTime>& B) {
      if (std::fabs(A.Key - B.Key) < OneMs) return A.Row < B.Row;
      return Ascending ? A.Key < B.Key : A.Key > B.Key;
    });
  }

  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  TBuffer<std::uint32_t> NewOrder;
  NewOrder.resize(N);
  TBuffer<std::uint32_t> NewRow;  // by position now, the position after
  NewRow.resize(N);
  InParts(N, [&](std::size_t First, std::size_t Last) {
    for (std::size_t I = First; I < Last; ++I) {
      NewOrder[I] = static_cast<std::uint32_t>(At(static_cast<int>(Order[I])));
      NewRow[Order[I]] = static_cast<std::uint32_t>(I);
    }
  });
  FOrder.swap(NewOrder);
  const QModelIndexList Old = persistentIndexList();
  QModelIndexList New;
  New.reserve(Old.size());
  for (const QModelIndex& I : Old)
    New.push_back(index(static_cast<int>(NewRow[static_cast<std::size_t>(I.row())]), I.column()));
  changePersistentIndexList(Old, New);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace mirsek
