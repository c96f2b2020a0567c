// The pane below the result list that shows the preview of the selected row. The file is read
// on a worker thread of the pane's own, so the window never waits for it: a new request stops
// the one in progress, and only the latest request's preview is shown.
#pragma once

#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/Preview.h"

class QLabel;
class QPlainTextEdit;

namespace mirsek {

class TPreviewPane : public QWidget {
  Q_OBJECT

 public:
  explicit TPreviewPane(QWidget* Parent = nullptr);
  ~TPreviewPane() override;

  // Shows the preview of the request once it is read; the same request again does nothing.
  void ShowFile(const TPreviewRequest& Request);
  // Empties the pane (no row selected) and drops a request in progress.
  void ClearFile();

  // What the pane shows, for tests: the text as displayed and the preview behind it.
  QString ShownText() const;
  const TPreview& Shown() const { return FShown; }
  const std::optional<TPreviewRequest>& ShownRequest() const { return FShownRequest; }
  // Whether a request waits for its preview.
  bool Busy() const { return FBusy; }

  QLabel* lblPreviewFile = nullptr;
  QPlainTextEdit* memPreview = nullptr;

 signals:
  // A preview was put on the screen.
  void PreviewShown();

 private:
  void Run();  // the worker
  void Display(std::uint64_t Generation, const TPreviewRequest& Request, const TPreview& Preview);

  TPreview FShown;
  std::optional<TPreviewRequest> FShownRequest;
  std::optional<TPreviewRequest> FAsked;  // the latest request (main thread)
  bool FBusy = false;

  // Between the main thread and the worker.
  std::mutex FMutex;
  std::condition_variable FCv;
  std::optional<TPreviewRequest> FPending;
  std::uint64_t FGeneration = 0;  // of the latest request
  bool FQuit = false;
  std::atomic<bool> FStop{false};  // the worker's current request is outdated
  std::thread FWorker;
};

}  // namespace mirsek
