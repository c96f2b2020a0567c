// The "File Conditions" page: the conditions grid with its in-place editors and row buttons.
#pragma once

#include <QWidget>

#include "engine/uFinder.h"

namespace mirsek {

class TConditionsPage : public QWidget {
  Q_OBJECT

 public:
  explicit TConditionsPage(QWidget* Parent = nullptr);
  ~TConditionsPage() override;

  // Appends one matcher per complete row to Conditions; returns how many it appended. The
  // value of an open editor is written into its cell first.
  int BuildConditions(TVoFileConditions& Conditions);
  // The item index of rdgMatch: 0 "Match any (OR)", 1 "Match all (AND)".
  int MatchIndex() const;
  // No cell selected, so that no editor shows before the user picks one.
  void SelectNoCell();

 private:
  struct TImpl;
  TImpl* FImpl;
};

}  // namespace mirsek
