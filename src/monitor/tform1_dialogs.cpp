// The main window's small dialogs and links: the counter dialog behind the total fuel and GPS
// distance values, the own-number request behind the phone number, the wiring picture behind the
// model name, the about window and the links behind the information button, the two web maps, and
// the "S" label that moves up by its own height once the service counters are shown.
#include <QDesktopServices>
#include <QGridLayout>
#include <QPushButton>
#include <QUrl>

#include "monitor/board_binder.h"
#include "monitor/tconowego_form.h"
#include "monitor/tform1.h"
#include "monitor/tform4.h"
#include "monitor/tform5.h"
#include "session/main_controls.h"
#include "widgets/framed_label.h"

namespace vistrel {
namespace {

// The about window sits this far right of the main window's left edge, level with its top.
constexpr int kAboutOffset = 20;

void openWeb(const std::string& address) { QDesktopServices::openUrl(QUrl(QString::fromStdString(address))); }

}  // namespace

void TForm1::connectDialogs() {
  using namespace main_controls;
  MonitorSession& s = session_;
  s.counterDialog().setRunner([this](Board&) { return counterForm()->run(); });

  for (const char* name : {kCanTotalFuel, kSimpleTotalFuel}) onClick(name, [&s] { s.totalFuelClicked(); });
  for (const char* name : {kGpsDistance, kSimpleGpsDist}) onClick(name, [&s] { s.gpsDistanceClicked(); });
  onClick(kPhone, [&s] { s.phoneNumberClicked(); });
  onClick(kModelName, [this] { wiringForm()->run(); });

  onClick(kGoogleMapsButton, [&s] { openWeb(s.webAddress(WebLink::Map)); });
  onClick(kMapButton, [&s] { openWeb(s.webAddress(WebLink::SecondMap)); });
  onClick(kLinkWebPage, [&s] { openWeb(s.webAddress(WebLink::WebPage)); });
  onClick(kLinkDownload, [&s] { openWeb(s.webAddress(WebLink::Download)); });
  onClick(kLinkDatabase, [&s] { openWeb(s.webAddress(WebLink::Database)); });
  onClick(kInfoButton, [this] {
    mainBinder_->flush();
    if (!session_.infoButtonClicked()) return;
    TCoNowegoForm* about = aboutForm();
    about->move(frameGeometry().left() + kAboutOffset, frameGeometry().top());
    session_.prepareAboutWindow();
    about->run();
    session_.aboutWindowClosed();
  });
  // Runs after the session has handled the click (connected later than the service buttons).
  onClick(kServiceCountersButton, [this] { liftServiceLabel(); });
}

TForm5* TForm1::counterForm() {
  if (!form5_) form5_ = new TForm5(session_.counterDialog().board(), this);
  return form5_;
}

TForm4* TForm1::wiringForm() {
  if (!form4_) form4_ = new TForm4(session_.wiringBoard(), this);
  return form4_;
}

TCoNowegoForm* TForm1::aboutForm() {
  if (!aboutForm_) aboutForm_ = new TCoNowegoForm(session_.aboutBoard(), this);
  return aboutForm_;
}

void TForm1::liftServiceLabel() {
  using namespace main_controls;
  const Board& b = session_.mainBoard();
  if (serviceLabelLifted_ || b.get(b.find(kServiceCountersButton)).value != MonitorSession::kServiceLabelLift) return;
  auto* label = find<FramedLabel>(kServiceCountersButton);
  auto* grid = label ? qobject_cast<QGridLayout*>(label->parentWidget()->layout()) : nullptr;
  if (!grid) return;
  const int index = grid->indexOf(label);
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
  if (row == 0) return;
  // At the foot of the row above, the label stands exactly its own height higher than before.
  serviceLabelLifted_ = true;
  grid->removeWidget(label);
  grid->addWidget(label, row - 1, column, rowSpan, columnSpan, Qt::AlignRight | Qt::AlignBottom);
}

}  // namespace vistrel
