/*
 * Builds and runs the modal report window. build() creates widgets named after the report
 * catalogue, binds those the board knows to a BoardBinder, and connects each edit to the
 * generator's ReportForm, followed by refresh(). refresh() flushes the binder and then applies
 * what the binder leaves alone: the window title, the field backgrounds and a cleared engine
 * choice. The generator drives the window through the ReportWindow methods: grabMainWindow() takes
 * the screenshot, showReportWindow() shows it and runs the modal loop until a save passes the
 * form's checks or the window is cancelled, and openMailLink() hands the e-mail link to a mail
 * program.
 */
#include "report/ui/traport_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "monitor/board_binder.h"
#include "report/report_controls.h"

namespace vistrel {
namespace {

using namespace report_controls;

// Passes the length explicitly because a string_view need not end in a null character.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The one-line fields with their captions, in the window's order.
struct FieldRow {
  const char* caption;
  const char* field;
};
// The array order is the grid's row order; the engine combo is placed in the row after the year,
// so the rows run make, model, year, engine, VIN, capacity, mileage, fuel level.
constexpr FieldRow kFieldRows[] = {
    {kMakeCaption, kMake},         {kModelCaption, kModel},     {kYearCaption, kYear},           {kVinCaption, kVin},
    {kCapacityCaption, kCapacity}, {kMileageCaption, kMileage}, {kFuelLevelCaption, kFuelLevel},
};

// Fields whose background the window paints from the board (the binder leaves edits alone).
constexpr const char* kColouredFields[] = {kMake, kModel, kYear, kVin, kCapacity, kMileage, kFuelLevel, kCanPlace};

}  // namespace

// With no parent given, the main window becomes the parent. build() runs before setWindow, so the
// widgets exist by the time the generator is handed the window.
TRaportForm::TRaportForm(ReportGenerator& generator, QWidget* mainWindow, QWidget* parent)
    : QDialog(parent ? parent : mainWindow), generator_(generator), mainWindow_(mainWindow) {
  setObjectName(QString::fromLatin1(kWindow));
  setModal(true);
  build();
  generator_.setWindow(this);
}

// Withdraws the window from the generator so the generator does not keep a pointer to a destroyed
// window.
TRaportForm::~TRaportForm() { generator_.setWindow(nullptr); }

void TRaportForm::build() {
  Board& board = generator_.board();
  // The binder is a child of the window and is destroyed with it.
  binder_ = new BoardBinder(board, this);
  // Gives each widget the catalogue name by which the binder, find() and the board look it up, and
  // returns the widget so creation and naming fit in one expression.
  auto name = [](QWidget* w, const char* n) {
    w->setObjectName(QString::fromLatin1(n));
    return w;
  };
  auto label = [&](const char* n) { return static_cast<QLabel*>(name(new QLabel(this), n)); };

  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(8);
  int row = 0;
  for (const FieldRow& r : kFieldRows) {
    fields->addWidget(label(r.caption), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = static_cast<QLineEdit*>(name(new QLineEdit(this), r.field));
    // Only fields whose catalogue entry has a positive maximum get a length limit, and their box
    // is narrowed to the width of eight zeros plus 16 pixels.
    if (const ControlSpec* spec = findReportControl(r.field); spec && spec->maximum > 0) {
      edit->setMaxLength(static_cast<int>(spec->maximum));
      edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(8, QLatin1Char('0'))) + 16);
    }
    fields->addWidget(edit, row++, 1);
    // Compares the characters, not the pointers.
    if (r.field == std::string_view(kYear)) {
      // The engine choice follows the year, as on the vehicle's registration.
      fields->addWidget(label(kEngineCaption), row, 0, Qt::AlignRight | Qt::AlignVCenter);
      auto* engine = static_cast<QComboBox*>(name(new QComboBox(this), kEngine));
      fields->addWidget(engine, row++, 1);
    }
  }
  fields->setColumnStretch(1, 1);

  // The CAN connection place: a caption, the note and a multi-line box.
  auto* canPanel = name(new QWidget(this), kCanPanel);
  auto* canLayout = new QVBoxLayout(canPanel);
  canLayout->setContentsMargins(0, 0, 0, 0);
  canLayout->addWidget(label(kCanCaption));
  auto* note = label(kCanNote);
  QFont small = note->font();
  // The note is drawn at 90% of the caption font's point size.
  small.setPointSizeF(small.pointSizeF() * 0.9);
  note->setFont(small);
  canLayout->addWidget(note);
  auto* canMemo = static_cast<QPlainTextEdit*>(name(new QPlainTextEdit(canPanel), kCanPlace));
  // Tab moves focus onward instead of inserting a tab character into the text.
  canMemo->setTabChangesFocus(true);
  // The memo stays between four and eight text lines tall, plus 12 pixels.
  canMemo->setMinimumHeight(canMemo->fontMetrics().lineSpacing() * 4 + 12);
  canMemo->setMaximumHeight(canMemo->fontMetrics().lineSpacing() * 8 + 12);
  canLayout->addWidget(canMemo);

  auto* extraRow = new QHBoxLayout;
  extraRow->addWidget(label(kExtraCaption));
  extraRow->addWidget(name(new QLineEdit(this), kExtra), 1);

  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  left->addWidget(canPanel);
  left->addLayout(extraRow);
  left->addWidget(name(new QCheckBox(this), kScreenshotBox));
  left->addStretch(1);

  // The screenshot preview: stretched to 317 x 213, or the actual size with scroll bars.
  previewArea_ = new QScrollArea(this);
  // The frame is added on both sides, so the viewport is exactly kPreviewWidth by kPreviewHeight,
  // the size of the stretched screenshot; scroll bars appear only in the actual-size view.
  previewArea_->setFixedSize(kPreviewWidth + 2 * previewArea_->frameWidth(),
                             kPreviewHeight + 2 * previewArea_->frameWidth());
  previewArea_->setAlignment(Qt::AlignCenter);
  // Created without a parent; setWidget below gives the scroll area ownership of it.
  preview_ = static_cast<QLabel*>(name(new QLabel, kPreview));
  preview_->setCursor(Qt::PointingHandCursor);
  if (const ControlSpec* spec = findReportControl(kPreview)) preview_->setToolTip(qs(spec->hint));
  // Mouse releases on the preview reach eventFilter, which toggles between stretched and actual
  // size.
  preview_->installEventFilter(this);
  previewArea_->setWidget(preview_);

  auto* reportText = static_cast<QPlainTextEdit*>(name(new QPlainTextEdit(this), kReportText));
  // Read-only, unwrapped and fixed-width, so text laid out in columns keeps its alignment.
  reportText->setReadOnly(true);
  reportText->setLineWrapMode(QPlainTextEdit::NoWrap);
  reportText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  reportText->setMinimumWidth(kPreviewWidth);

  auto* right = new QVBoxLayout;
  right->addWidget(previewArea_, 0, Qt::AlignHCenter);
  right->addWidget(reportText, 1);

  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);

  auto* buttons = new QHBoxLayout;
  auto* save = static_cast<QPushButton*>(name(new QPushButton(this), kSave));
  auto* saveMail = static_cast<QPushButton*>(name(new QPushButton(this), kSaveMail));
  auto* cancel = static_cast<QPushButton*>(name(new QPushButton(this), kCancel));
  // No button acts as the default, so Enter in a field triggers neither save nor cancel.
  save->setAutoDefault(false);
  saveMail->setAutoDefault(false);
  cancel->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(saveMail);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(buttons);
  resize(980, 680);

  // Bind every control of the catalogue that the binder can show; the preview is the window's own.
  for (QWidget* w : findChildren<QWidget*>()) {
    // Only named widgets that the board knows are bound. The preview is skipped because its pixmap
    // comes from the screenshot, not from the board. This loop runs after every widget is created,
    // because findChildren only finds widgets that already exist.
    if (!w->objectName().isEmpty() && w != preview_ && board.contains(w->objectName().toStdString())) binder_->bind(w);
  }

  // Edits of required fields recolour them.
  ReportForm& form = generator_.form();
  for (const FieldRow& r : kFieldRows) {
    const char* field = r.field;
    // Each field reports its own name to the form, which decides colours and checks; refresh then
    // repaints what the binder does not.
    connect(find<QLineEdit>(field), &QLineEdit::textChanged, this, [this, &form, field] {
      form.fieldChanged(field);
      refresh();
    });
  }
  connect(find<QComboBox>(kEngine), &QComboBox::currentIndexChanged, this, [this, &form] {
    form.fieldChanged(kEngine);
    refresh();
  });
  // The memo's text is written to the board here. An unchanged text returns early, so a change
  // that came from the board itself does not count as an edit.
  connect(canMemo, &QPlainTextEdit::textChanged, this, [this, &form, canMemo] {
    Board& b = generator_.board();
    const std::string text = canMemo->toPlainText().toStdString();
    if (b.get(kCanPlace).text == text) return;
    b.setText(b.handle(kCanPlace), text);
    form.fieldChanged(kCanPlace);
    refresh();
  });
  connect(save, &QPushButton::clicked, this, [this] { saveClicked(Choice::Save); });
  connect(saveMail, &QPushButton::clicked, this, [this] { saveClicked(Choice::SaveAndMail); });
  // Cancel leaves choice_ at the Cancel value that showReportWindow set before exec.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The first refresh sets the title and colours before the window is shown.
  refresh();
}

void TRaportForm::refresh() {
  // Flushing first puts the board's state on the widgets before the backgrounds and the engine
  // choice are laid over them.
  binder_->flush();
  Board& board = generator_.board();
  setWindowTitle(qs(board.get(kWindow).text));
  for (const char* name : kColouredFields) {
    QWidget* w = find(name);
    if (!w) continue;
    const Colour c = board.get(name).background;
    QPalette p = w->palette();
    // A default colour falls back to the application's base colour, not to whatever the widget had
    // last.
    p.setColor(QPalette::Base, c.role == Colour::Role::Default ? QApplication::palette().color(QPalette::Base)
                                                               : BoardBinder::toQColor(c, p, true));
    w->setPalette(p);
  }
  // The binder keeps a chosen entry; an opening that clears the choice is applied here.
  auto* engine = find<QComboBox>(kEngine);
  const Control& choice = board.get(kEngine);
  // A board position below zero means no choice. The combo is cleared under a signal blocker, so
  // currentIndexChanged does not report the clearing to the form as an edit.
  if (choice.position < 0 && engine->currentIndex() != -1) {
    const QSignalBlocker block(engine);
    engine->setCurrentIndex(-1);
  }
}

void TRaportForm::saveClicked(Choice choice) {
  // The form returns a missing field's name, or an empty view when the report may be saved.
  // refresh shows the resulting colouring either way.
  const std::string_view missing = generator_.form().saveClicked();
  refresh();
  if (!missing.empty()) {
    // Copied into a std::string because the view need not be null-terminated.
    if (QWidget* w = find(std::string(missing).c_str())) w->setFocus(Qt::OtherFocusReason);
    return;
  }
  choice_ = choice;
  accept();
}

// Returns an empty image when the main window is gone (the QPointer has cleared itself) or cannot
// be grabbed. Pixels are converted to 24-bit RGB and copied as one buffer, including any row
// padding; stride records that padding.
RgbImage TRaportForm::grabMainWindow() {
  RgbImage out;
  if (!mainWindow_) return out;
  const QImage image = mainWindow_->grab().toImage().convertToFormat(QImage::Format_RGB888);
  if (image.isNull()) return out;
  out.width = image.width();
  out.height = image.height();
  out.stride = static_cast<int>(image.bytesPerLine());
  const auto* bits = image.constBits();
  out.pixels.assign(bits, bits + image.sizeInBytes());
  return out;
}

// Without a screenshot, the label is emptied but kept at the preview size. Stretched mode scales
// to 317 x 213 and ignores the aspect ratio. Actual size gives the label the pixmap's size, so the
// scroll area scrolls when the pixmap is larger.
void TRaportForm::showPreview() {
  if (screenshot_.isNull()) {
    preview_->setPixmap(QPixmap());
    preview_->resize(kPreviewWidth, kPreviewHeight);
    return;
  }
  const QPixmap pixmap = QPixmap::fromImage(screenshot_);
  if (stretched_) {
    preview_->setPixmap(pixmap.scaled(kPreviewWidth, kPreviewHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    preview_->resize(kPreviewWidth, kPreviewHeight);
  } else {
    preview_->setPixmap(pixmap);
    preview_->resize(pixmap.size());
  }
}

void TRaportForm::togglePreview() {
  stretched_ = !stretched_;
  showPreview();
}

bool TRaportForm::eventFilter(QObject* watched, QEvent* event) {
  // The release is consumed here; every other event passes on to QDialog.
  if (watched == preview_ && event->type() == QEvent::MouseButtonRelease) {
    togglePreview();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

ReportWindow::Choice TRaportForm::showReportWindow(const RgbImage& screenshot) {
  // The QImage is built over the caller's buffer and then copied, so the window keeps its own
  // pixels after the generator's image goes away.
  screenshot_ = screenshot.valid() ? QImage(screenshot.pixels.data(), screenshot.width, screenshot.height,
                                            screenshot.stride, QImage::Format_RGB888)
                                         .copy()
                                   : QImage();
  // Each showing starts stretched, whatever state the previous one was left in.
  stretched_ = true;
  showPreview();
  refresh();
  // The report is read from its start.
  find<QPlainTextEdit>(kReportText)->moveCursor(QTextCursor::Start);
  if (mainWindow_) move(mainWindow_->frameGeometry().topLeft() + QPoint(kOffset, kOffset));
  // Reset before exec, so any close other than a passing save returns Cancel.
  choice_ = Choice::Cancel;
  find(kMake)->setFocus(Qt::OtherFocusReason);
  // Blocks until saveClicked accepts or the window is rejected.
  exec();
  return choice_;
}

// Tries three ways in turn: the test hook, then xdg-email with each attachment given as --attach,
// then the desktop URL handler with the link alone and no attachments. If xdg-email cannot be
// started, the last step is used.
void TRaportForm::openMailLink(const std::string& link, const std::vector<std::string>& attachments) {
  if (mailOpener) {
    mailOpener(link, attachments);
    return;
  }
  // The desktop's mail helper can attach the full report; without it the link alone is opened.
  const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
  if (!xdgEmail.isEmpty()) {
    QStringList args;
    for (const std::string& file : attachments) args << QStringLiteral("--attach") << QString::fromStdString(file);
    args << QString::fromStdString(link);
    if (QProcess::startDetached(xdgEmail, args)) return;
  }
  // Tolerant parsing accepts characters that the link leaves unencoded.
  QDesktopServices::openUrl(QUrl(QString::fromStdString(link), QUrl::TolerantMode));
}

}  // namespace vistrel
