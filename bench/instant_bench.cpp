// instant_bench: the window's instant search over a large index, on Qt's offscreen platform.
//
//   instant_bench TREE [--texts=a,b,...] [--churn-seconds=N]
//
// The index holds TREE (never changed) and a small folder of the bench's own, in a cache of
// its own. (a) Keystroke to first rows: each text is typed into the mask box a key at a time;
// for every key, the time from the key press to the list holding the first rows of its answer
// and being painted (an answer with no rows: to the list emptied). Median and worst, over all
// keys of all texts. (b) Stalls while updates arrive: with a broad text typed, so that every
// update brings a large answer, files are made, renamed and deleted in the bench's folder for
// N seconds (default 10); the longest gap between two ticks of a 1 ms timer on the window's
// thread, and how many answers replaced the list meanwhile. Prints key=value lines.
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ResultModel.h"
#include "app/formMain.h"
#include "app/uSettings.h"
#include "platform/IniFile.h"

namespace {

using namespace mirsek;

std::string Option(int Argc, char** Argv, const char* Name, const char* Default) {
  const std::size_t N = std::strlen(Name);
  for (int I = 2; I < Argc; ++I)
    if (std::strncmp(Argv[I], Name, N) == 0 && Argv[I][N] == '=') return Argv[I] + N + 1;
  return Default;
}

bool WaitUntil(const std::function<bool()>& Cond, int TimeoutMs) {
  QElapsedTimer Clock;
  Clock.start();
  while (!Cond()) {
    if (Clock.elapsed() > TimeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

double Median(std::vector<double> V) {
  if (V.empty()) return 0;
  std::sort(V.begin(), V.end());
  return V[V.size() / 2];
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc < 2 || Argv[1][0] != '/') {
    std::fprintf(stderr, "usage: instant_bench TREE [--texts=a,b] [--churn-seconds=N]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string Tree = std::string(Argv[1]) + (Argv[1][std::strlen(Argv[1]) - 1] == '/' ? "" : "/");
  char Templ[] = "/tmp/mirsek-instant-bench-XXXXXX";
  if (mkdtemp(Templ) == nullptr) return 2;
  const std::string Work = std::string(Templ) + "/";
  const std::string Churn = Work + "churn/";
  std::filesystem::create_directories(Churn);
  setenv("XDG_CACHE_HOME", (Work + "cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (Work + "config").c_str(), 1);
  SetSettingsFolderForTesting(Work);
  TIndexSettings Settings;
  Settings.Roots = {Tree, Churn};
  IniWriteStrings(ExtraSettingsLocation(), IndexSettingsSection, IndexSettingsEntries(Settings));

  QApplication App(Argc, Argv);
  int Status = 0;
  {
    TfrmMain W;
    W.resize(900, 700);
    W.show();
    W.edDirectories->setText(QString::fromStdString(Tree.substr(0, Tree.size() - 1)));
    W.chkRecursive->setChecked(true);
    QElapsedTimer Build;
    Build.start();
    W.actViewInstantSearch->trigger();
    if (!WaitUntil([&] { return W.IndexStatus().Ready; }, 600000)) {
      std::fprintf(stderr, "instant_bench: the index was not ready in time\n");
      return 1;
    }
    std::printf("names=%lld\nindex_ready_ms=%lld\n", static_cast<long long>(W.IndexStatus().Names),
                static_cast<long long>(Build.elapsed()));
    WaitUntil([] { return false; }, 300);

    // (a) A key press until the first rows of its answer are painted.
    int Answers = 0;
    bool Replaced = false;
    QObject::connect(W.Results(), &QAbstractItemModel::modelReset, [&] { Replaced = true; });
    QObject::connect(W.Results(), &QAbstractItemModel::rowsInserted, [&] { Replaced = true; });
    std::vector<double> Key;
    const QStringList Texts =
        QString::fromStdString(Option(Argc, Argv, "--texts", "mirsekneedle,config_1,data,*.rs,x"))
            .split(u',');
    for (const QString& Text : Texts) {
      W.cboFilemask->setFocus();
      W.cboFilemask->setEditText(QString());
      WaitUntil([] { return false; }, 100);
      for (const QChar C : Text) {
        Replaced = false;
        QElapsedTimer Clock;
        Clock.start();
        QTest::keyClick(W.cboFilemask, C.toLatin1());
        if (!WaitUntil([&] { return Replaced; }, 10000)) {
          std::fprintf(stderr, "instant_bench: no answer for a key of %s\n", qPrintable(Text));
          Status = 1;
          break;
        }
        W.lvwResults->viewport()->repaint();
        Key.push_back(static_cast<double>(Clock.nsecsElapsed()) / 1e6);
        ++Answers;
        // The rest of the answer goes in before the next key, as a user pauses between keys.
        WaitUntil([] { return false; }, 150);
      }
      std::printf("text=%s rows=%d\n", qPrintable(Text), W.Results()->Count());
    }
    std::printf("keys=%zu\nkey_to_rows_median_ms=%.1f\nkey_to_rows_max_ms=%.1f\n", Key.size(),
                Median(Key), Key.empty() ? 0.0 : *std::max_element(Key.begin(), Key.end()));

    // (b) The window's longest stall while updates arrive, with a broad answer on show.
    W.cboFilemask->setEditText(QStringLiteral("a"));
    WaitUntil([] { return false; }, 1500);
    const int Seconds = std::stoi(Option(Argc, Argv, "--churn-seconds", "10"));
    std::atomic<bool> Done{false};
    std::atomic<long> Changes{0};
    std::thread Writer([&] {
      for (long I = 0; !Done; ++I) {
        const std::string P = Churn + "f" + std::to_string(I % 200);
        if (I % 3 == 2) {
          std::filesystem::remove(P);
        } else {
          std::ofstream(P) << "x";
        }
        ++Changes;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    int Resets = 0;
    QObject::connect(W.Results(), &QAbstractItemModel::modelReset, [&] { ++Resets; });
    QElapsedTimer Since, Total;
    qint64 Longest = 0;
    QTimer Tick;
    Tick.setTimerType(Qt::PreciseTimer);
    Tick.setInterval(1);
    QObject::connect(&Tick, &QTimer::timeout, [&] {
      Longest = std::max(Longest, Since.elapsed());
      Since.restart();
    });
    Total.start();
    Since.start();
    Tick.start();
    WaitUntil([&] { return Total.elapsed() >= Seconds * 1000; }, Seconds * 1000 + 1000);
    Tick.stop();
    Done = true;
    Writer.join();
    std::printf("churn_seconds=%d\nchanges=%ld\nanswers_during_churn=%d\nrows_shown=%d\n"
                "longest_stall_ms=%lld\n",
                Seconds, Changes.load(), Resets, W.Results()->Count(),
                static_cast<long long>(Longest));
    W.actViewInstantSearch->trigger();  // ends the index's threads before the window goes
  }
  std::error_code Ec;
  std::filesystem::remove_all(Work, Ec);
  return Status;
}
