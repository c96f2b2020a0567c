/*
 * Builds a fixed-size modal dialog with its controls at hand-placed pixel positions, then fills in
 * the program's file version. The constructor lays out a raised panel with the icon and texts,
 * adds the OK button and centres the box. FormCreate runs last because it writes into the version
 * label made before it. Every control is a child of the dialog or its panel, so Qt frees them with
 * the box.
 */
#include "app/formAbout.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "app/formMain.h"
#include "engine/uVersion.h"

namespace mirsek {

namespace {

// Sized in pixels, not points, so the text keeps to the fixed geometry at any font DPI; where
// Arial is missing, the hint asks for another sans-serif.
QFont ArialPixels(int Pixels, bool Bold = false, bool Italic = false) {
  QFont F(QStringLiteral("Arial"));
  F.setStyleHint(QFont::SansSerif);
  F.setPixelSize(Pixels);
  F.setBold(Bold);
  F.setItalic(Italic);
  return F;
}

QLabel* MakeLabel(QWidget* Parent, const char* Name, const QString& Text, const QFont& Font,
                  const QRect& Geometry) {
  auto* L = new QLabel(Text, Parent);
  L->setObjectName(QString::fromLatin1(Name));
  L->setFont(Font);
  L->setGeometry(Geometry);
  return L;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  // Must come before the icon is loaded: the box may be made without a main window, which would
  // otherwise have registered the resources.
  InitResources();
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(tr("About"));
  setFixedSize(298, 213);
  setModal(true);

  auto* Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(2);
  Panel1->setGeometry(8, 8, 282, 161);

  auto* ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setGeometry(8, 8, 65, 57);
  ProgramIcon->setScaledContents(true);
  // Requested at 130 by 114, twice the label's size, and scaled down by the label, which keeps it
  // sharp on dense screens.
  ProgramIcon->setPixmap(QIcon(QStringLiteral(":/icons/mirsek.svg")).pixmap(QSize(65, 57) * 2));

  MakeLabel(Panel1, "ProductName", QStringLiteral("Mirsek"), ArialPixels(16, true),
            QRect(88, 16, 180, 20));
  FVersion = MakeLabel(Panel1, "Version", QStringLiteral("Version"), ArialPixels(11),
                       QRect(88, 40, 180, 16));
  // The notice's second line names the licence the program is given under.
  auto* Copyright = MakeLabel(Panel1, "Copyright",
                              tr("Copyright \u00A9 the Mirsek developers.") + QLatin1Char('\n') +
                                  tr("Free software under the MIT License."),
                              ArialPixels(11), QRect(8, 80, 264, 30));
  Copyright->setWordWrap(true);
  auto* Comments = MakeLabel(Panel1, "Comments", tr("“Find the file, then the word in it.”"),
                             ArialPixels(11, false, true), QRect(8, 124, 264, 28));
  Comments->setWordWrap(true);
  Comments->setAlignment(Qt::AlignCenter);

  auto* Bevel1 = new QFrame(Panel1);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(8, 8, 32, 30);
  // Made after ProgramIcon, the frame lies over the icon's top left corner, so it lets the mouse
  // through.
  Bevel1->setAttribute(Qt::WA_TransparentForMouseEvents);

  FOKButton = new QPushButton(tr("OK"), this);
  FOKButton->setObjectName(QStringLiteral("OKButton"));
  // Centred by integer division: (298 - 75) / 2 = 111, leaving 112 on the right.
  FOKButton->setGeometry((298 - 75) / 2, 178, 75, 25);
  FOKButton->setDefault(true);
  FOKButton->setAutoDefault(true);
  connect(FOKButton, &QPushButton::clicked, this, &QDialog::accept);

  // Centred on the screen, not on the window that opened it.
  if (const QScreen* S = QGuiApplication::primaryScreen())
    move(S->availableGeometry().center() - rect().center());

  FormCreate();
}

// Replaces the placeholder "Version"; without a version block the label ends up empty.
void TfrmAbout::FormCreate() {
  FVersion->setText(QString::fromUtf8(GetVersionString("FileVersion").c_str()));
}

}  // namespace mirsek
