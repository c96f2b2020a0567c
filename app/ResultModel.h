// The rows of the result list, kept compactly in arrival order; a header click sorts the list's
// order of them. A search's rows keep their size and dates as values, whose texts are written
// where a row is shown or its texts leave the window (Text).
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QPersistentModelIndex>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/HandOverQueue.h"
#include "engine/uFindThread.h"

namespace mirsek {

// An allocator whose resize leaves new elements of a trivial type unwritten: a sort fills
// its buffers on several threads, where zeroing them first touched every page on one.
template <class T>
struct TNoInitAllocator : std::allocator<T> {
  TNoInitAllocator() = default;
  template <class U>
  TNoInitAllocator(const TNoInitAllocator<U>& /*Other*/) noexcept {}
  template <class U>
  void construct(U* P) noexcept {
    ::new (static_cast<void*>(P)) U;
  }
  template <class U, class... TArgs>
  void construct(U* P, TArgs&&... Args) {
    ::new (static_cast<void*>(P)) U(std::forward<TArgs>(Args)...);
  }
};
template <class T>
using TBuffer = std::vector<T, TNoInitAllocator<T>>;

// An array that grows a block at a time and never moves what it holds: a vector of a million
// rows doubled into fresh memory at once, and the copy and its page faults stalled the window
// for tens of milliseconds in the middle of a search.
template <class T>
class TBlocks {
 public:
  std::size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  T& operator[](std::size_t I) { return FBlocks[I >> Shift][I & Mask]; }
  const T& operator[](std::size_t I) const { return FBlocks[I >> Shift][I & Mask]; }
  void push_back(const T& V) {
    if ((FSize >> Shift) == FBlocks.size())
      FBlocks.push_back(std::make_unique_for_overwrite<T[]>(Mask + 1));
    (*this)[FSize++] = V;
  }
  // Grows to N elements, the new ones V.
  void resize(std::size_t N, const T& V) {
    while (FSize < N) push_back(V);
  }
  void erase(std::size_t I) {
    for (std::size_t K = I; K + 1 < FSize; ++K) (*this)[K] = (*this)[K + 1];
    --FSize;
  }
  void clear() {
    FBlocks.clear();
    FSize = 0;
  }

 private:
  static constexpr std::size_t Shift = 16;
  static constexpr std::size_t Mask = (std::size_t{1} << Shift) - 1;
  std::vector<std::unique_ptr<T[]>> FBlocks;
  std::size_t FSize = 0;
};

class TResultModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int ColumnCount = 6;
  // The designed widths of the six columns, in pixels.
  static const int DefaultWidths[ColumnCount];

  explicit TResultModel(QObject* Parent = nullptr);
  ~TResultModel() override;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation,
                      int Role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;
  // Only the caption of the row being renamed takes an edit; it goes to the rename handler.
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;

  // Appends the rows at the end, in their order, as one insertion.
  void Append(const TResultRow* Rows, std::size_t Count);
  void Append(const TResultRow& Row) { Append(&Row, 1); }
  void Append(const TPackedRun& Run);
  void Clear();
  // Takes the row out of the list (its file is gone).
  void RemoveRow(int Row);
  // Gives the row a new file name (its file was renamed).
  void SetCaption(int Row, std::string_view Caption);

  // In-place rename: the caption of Row alone becomes editable (-1: none); a committed edit
  // calls the handler with the row (where it stands then) and the text typed.
  using TRenameHandler = std::function<void(int Row, const QString& NewName)>;
  void SetRenameRow(int Row);
  int RenameRow() const;
  void SetRenameHandler(TRenameHandler Handler) { FRenameHandler = std::move(Handler); }

  int Count() const { return static_cast<int>(FRows.size()); }
  // A cell's bytes: column 0 the caption, column k >= 1 sub-item k - 1; the size and dates of
  // a row kept as values are written as the search would have written them.
  std::string Text(int Row, int Column) const;
  std::string_view Caption(int Row) const;
  std::string_view Folder(int Row) const;
  // Whether the row keeps its size and dates as values, and those values.
  bool HasValues(int Row) const;
  TRowValues Values(int Row) const;
  // Folder + caption: the exact path of the row's file.
  std::string Path(int Row) const;

  // The row's index in the icon cache (one entry per MIME type met), looked up on first use.
  int ImageIndex(int Row) const;
  int IconCount() const { return static_cast<int>(FIcons.size()); }
  QIcon Icon(int ImageIndex) const { return FIcons[static_cast<std::size_t>(ImageIndex)]; }

  // Sorts every present row once by Column with the result list's comparers; rows that
  // compare equal keep their order. Persistent indexes (the selection) follow their rows.
  void Sort(int Column, bool Ascending, const TFormatSettings& Fs = FormatSettings());

 private:
  // A row with values keeps its caption, ValuesMark in Len[1], and its values in FValues.
  struct TRow {
    const char* Text;      // caption, size, modified, accessed, created, back to back
    std::uint32_t Folder;  // index into FFolders
    std::uint16_t Len[5];  // a file name has at most 255 bytes, the others are short
    mutable std::uint16_t Icon;
  };
  static constexpr std::uint16_t NoIcon = 0xFFFF;
  static constexpr std::uint16_t ValuesMark = 0xFFFF;

  char* Allocate(std::size_t Size);
  std::uint32_t InternFolder(std::string_view Folder);
  // One row at the end, without the model's insertion signals.
  void Add(const std::string_view (&Texts)[5], std::uint32_t Folder);
  void Add(std::string_view Caption, const TRowValues& Values, std::uint32_t Folder);
  // Sub-item K (1 to 4) as kept, for a row without values.
  std::string_view Kept(const TRow& R, int K) const;
  std::uint16_t IconFor(std::string_view Caption) const;

  TBlocks<TRow> FRows;
  // Beside FRows, row for row, once a row with values came (empty while none has): a sort
  // by size or date reads them in a line, where reading them through each row's bytes
  // missed the cache and the address cache for every row.
  TBlocks<TRowValues> FValues;
  // The list's order: FOrder[Row] is where the row lies in FRows; empty while the rows are
  // in the order they came. A sort writes this alone, four bytes a row, where moving the
  // rows and their values wrote fifteen times as much into fresh memory.
  TBuffer<std::uint32_t> FOrder;
  std::size_t At(int Row) const {
    return FOrder.empty() ? static_cast<std::size_t>(Row) : FOrder[static_cast<std::size_t>(Row)];
  }
  std::vector<std::unique_ptr<char[]>> FChunks;
  std::size_t FChunkUsed = 0;
  std::size_t FChunkSize = 0;
  std::deque<std::string> FFolders;
  std::unordered_map<std::string_view, std::uint32_t> FFolderIndex;
  std::uint32_t FLastFolder = 0;

  QPersistentModelIndex FRenameIndex;
  TRenameHandler FRenameHandler;

  mutable QMimeDatabase FMimeDb;
  mutable std::vector<QIcon> FIcons;
  mutable QHash<QString, std::uint16_t> FIconIndex;
};

}  // namespace mirsek
