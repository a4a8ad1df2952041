// The main window's small dialogs on screen (offscreen platform): the counter dialog opened from the
// total fuel and GPS distance values, the information button with its links and the about window,
// the wiring picture window, the web maps, and the "S" label lifted by its own height.
#include <gtest/gtest.h>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>

#include <functional>

#include "monitor/tconowego_form.h"
#include "monitor/tform4.h"
#include "monitor/tform5.h"
#include "monitor_fixture.h"
#include "session/about_controls.h"
#include "session/counter_controls.h"
#include "widgets/framed_label.h"

namespace vistrel {
namespace {

using test::MonitorWindow;

// Collects the addresses the window asks the desktop to open.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // Routes http and https openings to open() instead of the desktop; the destructor removes both
  // handlers so later tests are not affected.
  UrlRecorder() {
    QDesktopServices::setUrlHandler("https", this, "open");
    QDesktopServices::setUrlHandler("http", this, "open");
  }
  ~UrlRecorder() override {
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");
  }
  // Addresses in the order they were opened.
  std::vector<QString> opened;

 public slots:
  void open(const QUrl& url) { opened.push_back(url.toString()); }
};

class DialogsTest : public ::testing::Test {
 protected:
  // A fresh window per test; a test may replace it with one started differently.
  void SetUp() override { w_ = std::make_unique<MonitorWindow>(dir_.file("settings.ini")); }

  // A unit is present: identified and the link alive.
  void identify() {
    std::string text = "RE-600:3.55:+48600111222:100123:Pojazd testowy";
    // The text is padded with spaces to 74 characters, so the final 'A' stands at index 74.
    text.resize(74, ' ');
    text += 'A';
    w_->session->link().identification().HandleIdentification(text);
    // Marks the link alive; settle() lets the window catch up before the test goes on.
    w_->session->link().setLinkState(true, 0, 100, 25);
    w_->settle();
  }

  // Clicks a framed label or button of the main window.
  void click(const char* name) {
    // Framed labels have no click() of their own, so their clicked signal is emitted directly; any
    // other name is taken as a push button.
    if (auto* label = w_->widget<FramedLabel>(name))
      emit label->clicked();
    else
      w_->widget<QPushButton>(name)->click();
  }

  // Runs `whileOpen` once the modal window is up (it must close it), then `trigger` opens it.
  static void whileModal(const std::function<void()>& whileOpen, const std::function<void()>& trigger) {
    // The zero-time timer is queued before the trigger; the modal window's own event loop runs it,
    // so whileOpen must close the window or the trigger never returns; ran proves it ran.
    bool ran = false;
    QTimer::singleShot(0, [&] {
      ran = true;
      whileOpen();
    });
    trigger();
    EXPECT_TRUE(ran);
  }

  test::TempDir dir_;
  std::unique_ptr<MonitorWindow> w_;
};

TEST_F(DialogsTest, TotalFuelIsSetThroughTheCounterDialog) {
  identify();
  Board& main = w_->session->mainBoard();
  // The tag on the caption is the value the dialog opens with.
  main.setTag(main.handle(main_controls::kCanTotalFuelCaption), 10234);
  TForm5* form = w_->form->counterForm();
  whileModal(
      [&] {
        ASSERT_TRUE(form->isVisible());
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Ustaw/wyczysc zużycie paliwa"));
        EXPECT_EQ(form->findChild<QLabel*>(counter_controls::kCaption)->text(),
                  QString::fromUtf8("Całkowite zużycie paliwa [L]:"));
        auto* spin = form->findChild<QSpinBox*>(counter_controls::kValue);
        EXPECT_EQ(spin->value(), 10234);
        EXPECT_EQ(spin->maximum(), 1073741823);
        EXPECT_FALSE(form->findChild<QPushButton*>(counter_controls::kResetButton)->isHidden());
        spin->setValue(321);
        form->findChild<QPushButton*>(counter_controls::kSetButton)->click();
      },
      [&] { click(main_controls::kCanTotalFuel); });
  // Both questions answered OK: the change is logged and the next poll comes soon.
  ASSERT_EQ(w_->messages.requests.size(), 2u);
  // Looks through every text console line for the logged write.
  bool logged = false;
  for (const std::string& line : w_->session->textConsole().lines())
    logged = logged || line == "ZAPIS: Ustaw/wyczysc zużycie paliwa = 321";
  EXPECT_TRUE(logged);
  // A set value brings the next poll down to 5, against 100 when the dialog is cancelled.
  EXPECT_EQ(w_->session->link().PollCountdown(), 5);
}

TEST_F(DialogsTest, EnterInTheCounterDialogCancelsAndTheDistanceDialogHasNoReset) {
  identify();
  TForm5* form = w_->form->counterForm();
  whileModal(
      [&] {
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Zmien licznik globalnego dystansu z GSP"));
        EXPECT_TRUE(form->findChild<QPushButton*>(counter_controls::kResetButton)->isHidden());
        // Cancel is the default button, so Enter sent to the spin box cancels: no questions are
        // asked and the countdown stays at 100.
        EXPECT_TRUE(form->findChild<QPushButton*>(counter_controls::kCancelButton)->isDefault());
        auto* spin = form->findChild<QSpinBox*>(counter_controls::kValue);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(spin, &enter);
      },
      [&] { click(main_controls::kSimpleGpsDist); });
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(w_->messages.requests.empty());
  EXPECT_EQ(w_->session->link().PollCountdown(), 100);
}

TEST_F(DialogsTest, CountersStayClosedWithoutAUnit) {
  bool opened = false;
  // With no unit identified the dialog must not open; if it did, the timer closes it so the test
  // cannot hang.
  QTimer::singleShot(0, [&] {
    if (w_->form->counterForm()->isVisible()) {
      opened = true;
      w_->form->counterForm()->reject();
    }
  });
  click(main_controls::kGpsDistance);
  // Runs the queued check in case the click returned without a modal loop.
  QCoreApplication::processEvents();
  EXPECT_FALSE(opened);
}

TEST_F(DialogsTest, InformationButtonShowsTheLinksThenTheAboutWindowBesideTheMainWindow) {
  const char* links[] = {main_controls::kLinkWebPage, main_controls::kLinkDownload, main_controls::kLinkDatabase};
  for (const char* l : links) EXPECT_FALSE(w_->shown(l));
  // The links are hidden until the first click on the information button.
  click(main_controls::kInfoButton);
  w_->settle();
  for (const char* l : links) EXPECT_TRUE(w_->shown(l));

  // Created after that click, so only the download link's opening is recorded.
  UrlRecorder urls;
  click(main_controls::kLinkDownload);
  ASSERT_EQ(urls.opened.size(), 1u);
  EXPECT_TRUE(urls.opened[0].endsWith("/upload/Programy/Vistrel.rar"));

  TCoNowegoForm* about = w_->form->aboutForm();
  whileModal(
      [&] {
        ASSERT_TRUE(about->isVisible());
        EXPECT_EQ(about->windowTitle(), "O programie");
        // The about window opens 20 px right of the main window's left edge and at the same top.
        EXPECT_EQ(about->frameGeometry().left(), w_->form->frameGeometry().left() + 20);
        EXPECT_EQ(about->frameGeometry().top(), w_->form->frameGeometry().top());
        const QString history = about->findChild<QPlainTextEdit*>(about_controls::kHistory)->toPlainText();
        EXPECT_TRUE(history.startsWith("GPS Vistrel dla Linuksa"));
        const QString list = about->findChild<QPlainTextEdit*>(about_controls::kVehicleList)->toPlainText();
        EXPECT_TRUE(list.startsWith("Baza pojazdow "));
        EXPECT_TRUE(about->findChild<QPlainTextEdit*>(about_controls::kHistory)->isReadOnly());
        about->reject();
      },
      [&] { click(main_controls::kInfoButton); });
  // Closing the about window hides the links again.
  w_->settle();
  for (const char* l : links) EXPECT_FALSE(w_->shown(l));
}

TEST_F(DialogsTest, WiringPictureIsDecodedAndStretchedInAResizableWindow) {
  TForm4* wiring = w_->form->wiringForm();
  ASSERT_FALSE(wiring->picture().isNull());
  // The picture is decoded at 800 x 560 before the window is shown.
  EXPECT_EQ(wiring->picture().size(), QSize(800, 560));
  whileModal(
      [&] {
        ASSERT_TRUE(wiring->isVisible());
        // Resizing the window to 400 x 500 resizes the picture widget to match, and the grab shows
        // the picture stretched rather than clipped.
        wiring->resize(400, 500);
        QCoreApplication::processEvents();
        QWidget* picture = wiring->findChild<QWidget*>(wiring_controls::kPicture);
        EXPECT_EQ(picture->size(), wiring->size());
        // Stretched: the top-left corner of the window shows the picture's top-left pixel.
        const QImage shot = picture->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(400, 500));
        EXPECT_EQ(shot.pixelColor(1, 1).rgb(), wiring->picture().pixelColor(1, 1).rgb());
        wiring->reject();
      },
      [&] { click(main_controls::kModelName); });
}

TEST_F(DialogsTest, MapButtonsOpenTheMapsAtTheShownPosition) {
  Board& main = w_->session->mainBoard();
  main.setText(main.handle(main_controls::kLat), "52.2297000");
  main.setText(main.handle(main_controls::kLon), "21.0122000");
  UrlRecorder urls;
  click(main_controls::kGoogleMapsButton);
  click(main_controls::kMapButton);
  ASSERT_EQ(urls.opened.size(), 2u);
  // Both addresses carry the board's texts unchanged; the first puts latitude before longitude,
  // the second longitude before latitude.
  EXPECT_TRUE(urls.opened[0].endsWith("/maps?ll=52.2297000,21.0122000&hl=pl&q=52.2297000,21.0122000&z=14"));
  EXPECT_TRUE(urls.opened[1].endsWith("/Mapa_Polski,1,21.0122000,52.2297000"));
}

TEST_F(DialogsTest, ServiceLabelMovesUpByItsOwnHeightOnTheFirstClickOnly) {
  // Replaces the fixture's window with one given the extra start argument, with which the service
  // button is shown.
  w_ = std::make_unique<MonitorWindow>(dir_.file("service.ini"), std::vector<std::string>{"+MVRQTZLKHWNEXDPAY"});
  auto* label = w_->widget<FramedLabel>(main_controls::kServiceCountersButton);
  ASSERT_TRUE(w_->shown(main_controls::kServiceCountersButton));
  w_->form->resize(1200, 735);
  w_->settle();
  const int before = label->mapTo(w_->form.get(), QPoint(0, 0)).y();
  const int panelTop = w_->widget(main_controls::kServiceCountersPanel)->mapTo(w_->form.get(), QPoint(0, 0)).y();
  click(main_controls::kServiceCountersButton);
  w_->settle();
  // The first click shows the panel and sets the label's text to "X".
  ASSERT_EQ(label->text(), "X");
  ASSERT_TRUE(w_->shown(main_controls::kServiceCountersPanel));
  // Measured against the panel that opened above it: the label stands its own height higher than
  // its place below the panel.
  const QWidget* panel = w_->widget(main_controls::kServiceCountersPanel);
  const int panelBottom = panel->mapTo(w_->form.get(), QPoint(0, panel->height())).y();
  const int after = label->mapTo(w_->form.get(), QPoint(0, 0)).y();
  // The label's bottom edge meets the panel's bottom edge, so it stands its own height above its
  // place below the panel.
  EXPECT_EQ(after + label->height(), panelBottom);
  EXPECT_LT(after, panelBottom);
  (void)before;
  (void)panelTop;
  // A second click leaves the label where the first one put it.
  click(main_controls::kServiceCountersButton);
  w_->settle();
  EXPECT_EQ(label->mapTo(w_->form.get(), QPoint(0, 0)).y(), after);
}

}  // namespace
}  // namespace vistrel

#include "dialogs_test.moc"
