#include "app/ResultModel.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <algorithm>
#include <array>
#include <numeric>
#include <random>

#include "app/HandOverQueue.h"
#include "engine/Comparers.h"

namespace mirsek {
namespace {

// The sub-items go in as columns 1 to 5. Folders carry their trailing slash because the path is
// plain folder + caption: "/two/" and "x" give "/two/x".
TResultRow Row(const std::string& Name, const std::string& Folder, const std::string& Size = "0",
               const std::string& Modified = "", const std::string& Accessed = "",
               const std::string& Created = "") {
  return TResultRow{Name, {Folder, Size, Modified, Accessed, Created}};
}

TEST(ResultModel, KeepsEveryTextAndTheExactPath) {
  TResultModel M;
  const std::string Odd = "caf\xe9.txt";  // Latin-1, not UTF-8
  M.Append(Row("a.txt", "/one/", "12", "2024-01-02 03:04:05", "2024-01-03", "2020-02-29"));
  M.Append(Row(Odd, "/two/", "7", "m", "a", "c"));
  // Comes back to the first row's folder after a different one, so a folder that recurs without
  // being adjacent is covered too.
  M.Append(Row("b.txt", "/one/"));
  ASSERT_EQ(M.rowCount(), 3);
  EXPECT_EQ(M.columnCount(), 6);
  const std::vector<std::string> First = {"a.txt",      "/one/",     "12", "2024-01-02 03:04:05",
                                          "2024-01-03", "2020-02-29"};
  for (int C = 0; C < 6; ++C) {
    EXPECT_EQ(M.Text(0, C), First[static_cast<std::size_t>(C)]);
    EXPECT_EQ(M.data(M.index(0, C)).toString().toStdString(), First[static_cast<std::size_t>(C)]);
  }
  // The path keeps the raw byte, since it has to name the file on disk; only the displayed text is
  // escaped.
  EXPECT_EQ(M.Path(1), "/two/" + Odd);
  // A byte that is not UTF-8 shows as its value, as file managers show it.
  EXPECT_EQ(M.data(M.index(1, 0)).toString(), QStringLiteral("caf\\xE9.txt"));
  EXPECT_EQ(M.Folder(2), "/one/");
  EXPECT_FALSE(M.flags(M.index(0, 0)) & Qt::ItemIsEditable);

  // A row appended after Clear must start again at row 0 with its own folder, not one kept from
  // the earlier rows.
  M.Clear();
  EXPECT_EQ(M.rowCount(), 0);
  M.Append(Row("c", "/three/"));
  EXPECT_EQ(M.Path(0), "/three/c");
}

// The window's rows come packed through the hand-over queue: the list holds the same texts as
// rows appended one by one, folders met again after others included, in runs of any size.
TEST(ResultModel, RowsFromTheQueueAreTheRowsPushed) {
  const std::string Long(70000, 'n');  // a text longer than the list keeps
  const std::vector<TResultRow> Rows = {
      Row("a.txt", "/one/", "12", "2024-01-02 03:04:05", "2024-01-03", "2020-02-29"),
      Row("b.txt", "/one/", "7", "m", "a", "c"),
      Row("c.txt", "/two/"),
      Row("", ""),
      Row("d.txt", "/one/", "1"),
      Row(Long, "/two/", "5", Long),
      Row("e.txt", "/two/", "5"),
  };
  for (const std::size_t Max : {std::size_t{1}, std::size_t{3}, std::size_t{100}}) {
    SCOPED_TRACE(Max);
    TResultModel Want;
    Want.Append(Rows.data(), Rows.size());
    THandOverQueue Q(1000, nullptr);
    TResultModel M;
    for (const TResultRow& R : Rows) Q.Push(R);
    for (TPackedRun Run = Q.Next(Max); !Run.empty(); Run = Q.Next(Max)) M.Append(Run);
    ASSERT_EQ(M.Count(), Want.Count());
    for (int R = 0; R < M.Count(); ++R)
      for (int C = 0; C < TResultModel::ColumnCount; ++C)
        EXPECT_EQ(M.Text(R, C), Want.Text(R, C)) << R << "," << C;
    // Folders are kept once each: the folder sort ranks them as the rows appended one by one.
    M.Sort(1, true);
    Want.Sort(1, true);
    for (int R = 0; R < M.Count(); ++R) EXPECT_EQ(M.Path(R), Want.Path(R)) << R;
  }
}

TEST(ResultModel, OneIconPerTypeIndexedInTheCache) {
  TResultModel M;
  M.Append(Row("a.txt", "/"));
  M.Append(Row("b.TXT", "/"));
  M.Append(Row("c.png", "/"));
  M.Append(Row("d.txt", "/"));
  EXPECT_EQ(M.ImageIndex(0), M.ImageIndex(1));
  EXPECT_EQ(M.ImageIndex(0), M.ImageIndex(3));
  EXPECT_NE(M.ImageIndex(0), M.ImageIndex(2));
  // Read after the ImageIndex calls on purpose: icons are looked up on first use, so the cache
  // holds only the types asked for so far. Four rows of two types leave two entries.
  EXPECT_EQ(M.IconCount(), 2);
  EXPECT_FALSE(M.data(M.index(2, 0), Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_FALSE(M.data(M.index(2, 1), Qt::DecorationRole).isValid());
}

// The sort must give the order that a stable sort with the comparers themselves gives, also
// for a list long enough that its keys are read on several threads, and for names alike in
// their first bytes.
TEST(ResultModel, SortsAsTheComparersOrder) {
  const std::vector<std::vector<std::string>> Texts = {
      {"a", "A", "a.txt", "B.txt", "b", "\xff", "", "zeta", "a_long_common_prefix_2",
       "a_long_common_prefix_10", "a_long_common_prefix_", "a_long_common_prefix_1\x01",
       "file_0000001.cpp", "file_0000001.c"},
      {"/x/", "/x/y/", "/X/", "/"},
      {"9", "10", "100", "-3", "x", "", "0x10", "2147483648", "5368709120"},
      {"2024-03-01", "2024-03-01 10:00:00", "2024-03-01 09:59:59", "bad", "", "1999-12-31 23:59:59",
       "12:00:00"},
      {"2024-01-01", "2023-01-01 00:00:01"},
      {"2001-02-03", "not a date", "2001-02-03 00:00:00"}};
  const TFormatSettings Fs = CFormatSettings();
  for (const std::size_t Count : {std::size_t{400}, std::size_t{100003}}) {
    std::mt19937 Rng(7);
    // Each row as the numbers of its texts.
    std::vector<std::array<std::size_t, 6>> Picks(Count);
    std::vector<TResultRow> Rows;
    for (auto& P : Picks) {
      for (std::size_t C = 0; C < 6; ++C) P[C] = Rng() % Texts[C].size();
      Rows.push_back(Row(Texts[0][P[0]], Texts[1][P[1]], Texts[2][P[2]], Texts[3][P[3]],
                         Texts[4][P[4]], Texts[5][P[5]]));
    }
    TResultModel Fresh;
    Fresh.Append(Rows.data(), Rows.size());
    for (std::size_t Column = 0; Column < 6; ++Column) {
      for (bool Ascending : {true, false}) {
        const auto Less = [&](const std::string& X, const std::string& Y) {
          if (Column <= 1) return CompareStrValues(X, Y, Ascending) < 0;
          if (Column == 2) return CompareIntValues(X, Y, Ascending) < 0;
          return CompareDateTimeValues(X, Y, Ascending, Fs) < 0;
        };
        // The comparers rank the few texts of the column; a stable sort of the rows by their
        // texts' ranks is the stable sort of the rows by the comparers.
        const std::vector<std::string>& T = Texts[Column];
        std::vector<std::size_t> ByText(T.size());
        std::iota(ByText.begin(), ByText.end(), 0u);
        std::stable_sort(ByText.begin(), ByText.end(),
                         [&](std::size_t A, std::size_t B) { return Less(T[A], T[B]); });
        std::vector<std::size_t> Rank(T.size());
        for (std::size_t I = 1; I < ByText.size(); ++I)
          Rank[ByText[I]] = Rank[ByText[I - 1]] + (Less(T[ByText[I - 1]], T[ByText[I]]) ? 1 : 0);
        std::vector<std::size_t> Want(Count);
        std::iota(Want.begin(), Want.end(), 0u);
        std::stable_sort(Want.begin(), Want.end(), [&](std::size_t A, std::size_t B) {
          return Rank[Picks[A][Column]] < Rank[Picks[B][Column]];
        });
        TResultModel M;
        M.Append(Rows.data(), Rows.size());
        M.Sort(static_cast<int>(Column), Ascending, Fs);
        // Equal rows keep their arrival order: compare every cell, not only the key.
        for (std::size_t I = 0; I < Count; ++I)
          for (int C = 0; C < 6; ++C)
            ASSERT_EQ(M.Text(static_cast<int>(I), C), Fresh.Text(static_cast<int>(Want[I]), C))
                << Count << " rows, column " << Column << (Ascending ? " ascending" : " descending")
                << ", row " << I << " cell " << C;
      }
    }
  }
}

// Rows that keep their size and dates as values, as a search gives the window: they show the
// texts a search writes, and every sort, one after another, orders them as the same rows of
// texts, ties kept where they stood; so do appends, renames and removals between sorts.
TEST(ResultModel, RowsWithValuesShowAndSortAsTheirTexts) {
  const TFormatSettings& Fs = FormatSettings();
  // Few distinct values, so that ties are many: days, seconds, midnight, day zero, 1601.
  std::vector<TDateTime> Dates = {0, EncodeDate(1601, 1, 1), EncodeDate(2024, 3, 5)};
  for (int K = 0; K < 12; ++K) {
    TDateTime T = 0;
    ASSERT_TRUE(TryEncodeTime(K % 24, (K * 7) % 60, (K * 13) % 60, 0, T));
    Dates.push_back(EncodeDate(2000 + K % 3, 1 + K % 12, 1 + K % 28) + T);
  }
  Dates.push_back(Dates.back() + 0.4 / 86400000.0);  // a fraction of a millisecond later
  const std::int64_t Sizes[] = {0, 1, 9, 10, 4096, 2147483648LL, 5368709120LL};
  const char* Names[] = {
      "a", "b.txt", "B.txt", "\xff", "", "a_long_common_prefix_1", "a_long_common_prefix_10"};
  const auto MakeRows = [&](std::size_t Count, std::uint64_t Seed) {
    std::mt19937 Rng(static_cast<std::mt19937::result_type>(Seed));
    std::vector<TResultRow> Rows(Count);
    for (TResultRow& R : Rows) {
      R.Caption = Names[Rng() % std::size(Names)];
      // The folder names the row: every path differs.
      R.SubItems[0] = "/f" + std::to_string(Rng()) + "/";
      R.HasValues = true;
      R.Values = {Sizes[Rng() % std::size(Sizes)], Dates[Rng() % Dates.size()],
                  Dates[Rng() % Dates.size()], Dates[Rng() % Dates.size()]};
    }
    return Rows;
  };
  const auto AsTexts = [&](std::vector<TResultRow> Rows) {
    for (TResultRow& R : Rows) {
      for (int K = 1; K < 5; ++K)
        R.SubItems[static_cast<std::size_t>(K)] = RowSubItemText(R, K, Fs);
      R.HasValues = false;
    }
    return Rows;
  };
  // 300 rows sort on one thread; 420,000 in parts merged on several.
  for (const std::size_t Count : {std::size_t{300}, std::size_t{420000}}) {
    SCOPED_TRACE(Count);
    const std::vector<TResultRow> Rows = MakeRows(Count, Count);
    const std::vector<TResultRow> Texts = AsTexts(Rows);
    TResultModel M, Want;
    // The window's rows come through the queue.
    THandOverQueue Q(Count + 1, nullptr);
    for (const TResultRow& R : Rows) Q.Push(R);
    for (TPackedRun Run = Q.Next(2000); !Run.empty(); Run = Q.Next(2000)) M.Append(Run);
    Want.Append(Texts.data(), Texts.size());
    ASSERT_EQ(M.Count(), Want.Count());
    const std::size_t Step = Count > 1000 ? 997 : 1;  // the texts of a sample of rows
    const auto Same = [&](const char* What) {
      ASSERT_EQ(M.Count(), Want.Count()) << What;
      for (int R = 0; R < M.Count(); ++R) ASSERT_EQ(M.Path(R), Want.Path(R)) << What << " " << R;
      for (std::size_t R = 0; R < static_cast<std::size_t>(M.Count()); R += Step)
        for (int C = 0; C < TResultModel::ColumnCount; ++C) {
          const QModelIndex I = M.index(static_cast<int>(R), C);
          ASSERT_EQ(M.Text(I.row(), C), Want.Text(I.row(), C)) << What << " " << R << "," << C;
          ASSERT_EQ(M.data(I), Want.data(Want.index(I.row(), C))) << What << " " << R << "," << C;
        }
    };
    Same("as they came");
    const std::pair<int, bool> Sorts[] = {{2, false}, {3, true}, {0, false}, {4, false},
                                          {5, true},  {1, true}, {2, true},  {3, false}};
    for (const auto& [Column, Ascending] : Sorts) {
      M.Sort(Column, Ascending);
      Want.Sort(Column, Ascending);
      Same(("sort by " + std::to_string(Column)).c_str());
    }
    // Between sorts: more rows, a rename, a removal.
    const std::vector<TResultRow> More = MakeRows(50, 1);
    const std::vector<TResultRow> MoreTexts = AsTexts(More);
    M.Append(More.data(), More.size());
    Want.Append(MoreTexts.data(), MoreTexts.size());
    M.SetCaption(3, "renamed.txt");
    Want.SetCaption(3, "renamed.txt");
    M.RemoveRow(1);
    Want.RemoveRow(1);
    Same("changed");
    for (const int Column : {5, 2, 0}) {
      M.Sort(Column, false);
      Want.Sort(Column, false);
      Same(("sort after the changes by " + std::to_string(Column)).c_str());
    }
  }
}

TEST(ResultModel, TheSelectionFollowsItsRowThroughASort) {
  TResultModel M;
  for (const char* N : {"c", "a", "b"}) M.Append(Row(N, "/"));
  QItemSelectionModel Sel(&M);
  // Selects the whole row, because selectedRows reports a row only when all its columns are
  // selected. "c" then goes from row 0 to row 2 in the sort.
  Sel.select(M.index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  M.Sort(0, true);
  const QModelIndexList Rows = Sel.selectedRows();
  ASSERT_EQ(Rows.size(), 1);
  EXPECT_EQ(Rows[0].row(), 2);
  EXPECT_EQ(M.Caption(2), "c");
}

TEST(ResultModel, ARenamedRowKeepsItsOtherTextsAndARemovedOneLeavesTheRest) {
  TResultModel M;
  M.Append(Row("a.txt", "/one/", "12", "m", "x", "c"));
  M.Append(Row("b.txt", "/two/", "7", "m2", "x2", "c2"));
  M.Append(Row("c.txt", "/one/", "9"));
  // The new name has 22 bytes against 5, so it cannot take the old one's place in front of the
  // row's other texts, which are stored back to back.
  M.SetCaption(0, "a much longer name.pdf");
  EXPECT_EQ(M.Path(0), "/one/a much longer name.pdf");
  for (int C = 2; C < 6; ++C)
    EXPECT_EQ(M.Text(0, C),
              (std::vector<std::string>{"12", "m", "x", "c"})[static_cast<std::size_t>(C - 2)]);
  EXPECT_EQ(M.data(M.index(0, 0)).toString().toStdString(), "a much longer name.pdf");
  // The third row moves up to index 1 and must still find its folder "/one/".
  M.RemoveRow(1);
  ASSERT_EQ(M.Count(), 2);
  EXPECT_EQ(M.Path(1), "/one/c.txt");
  EXPECT_EQ(M.Text(1, 2), "9");
  M.RemoveRow(5);  // no such row: nothing
  EXPECT_EQ(M.Count(), 2);
}

TEST(ResultModel, OnlyTheCaptionOfTheRowBeingRenamedTakesAnEditAndItFollowsTheRow) {
  TResultModel M;
  for (const char* N : {"c", "a", "b"}) M.Append(Row(N, "/"));
  std::vector<std::pair<int, std::string>> Edits;
  M.SetRenameHandler([&](int R, const QString& Name) { Edits.push_back({R, Name.toStdString()}); });
  M.SetRenameRow(0);
  EXPECT_TRUE(M.flags(M.index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(M.flags(M.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(M.flags(M.index(1, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(M.setData(M.index(1, 0), QStringLiteral("x")));
  M.Sort(0, true);  // "c" is now the last row
  EXPECT_EQ(M.RenameRow(), 2);
  EXPECT_TRUE(M.flags(M.index(2, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(M.setData(M.index(2, 0), QStringLiteral("d")));
  // The handler gets row 2, where "c" stands after the sort, not the 0 passed to SetRenameRow. The
  // single entry also shows that the refused edit of row 1 never reached it.
  EXPECT_EQ(Edits, (std::vector<std::pair<int, std::string>>{{2, "d"}}));
  M.SetRenameRow(-1);
  EXPECT_FALSE(M.flags(M.index(2, 0)) & Qt::ItemIsEditable);
  // Sets a rename row again so that the -1 below comes from Clear and not from the call above.
  M.SetRenameRow(1);
  M.Clear();
  EXPECT_EQ(M.RenameRow(), -1);
}

}  // namespace
}  // namespace mirsek
