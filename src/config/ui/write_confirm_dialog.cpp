/*
 * Builds the write confirmation from the pending changes and the question text. A summary label
 * counts the changes, a four-column list shows one row per PendingChange and is hidden when there
 * are none, and the question sits beside the style's question icon. OK and Cancel are wired to
 * accept and reject, with Cancel as the default and focused button. The window is then sized from
 * the list's header width and up to 16 rows, bounded by the screen's available area. The two text
 * accessors let tests read back what was shown.
 */
#include "config/ui/write_confirm_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/config_preview.h"
#include "config/config_protocol.h"

namespace vistrel {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

WriteConfirmDialog::WriteConfirmDialog(const std::vector<PendingChange>& changes, const std::string& question,
                                       QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kQuestionCaption));
  setModal(true);
  auto* v = new QVBoxLayout(this);

  summary_ = new QLabel(this);
  summary_->setTextFormat(Qt::PlainText);
  // With no changes, the label says the form matches what was read and the list is hidden below.
  // Otherwise the count fills %1; for example, 3 changes give "Zapis zmieni w nadajniku 3
  // ustawien:".
  summary_->setText(changes.empty()
                        ? QStringLiteral("Konfiguracja w formularzu nie rozni sie od odczytanej z nadajnika.")
                        : QStringLiteral("Zapis zmieni w nadajniku %1 ustawien:").arg(changes.size()));
  v->addWidget(summary_);

  list_ = new QTreeWidget(this);
  list_->setColumnCount(4);
  list_->setHeaderLabels({QStringLiteral("Ustawienie"), QStringLiteral("Klucz"), QStringLiteral("Odczytano"),
                          QStringLiteral("Zostanie zapisane")});
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setFocusPolicy(Qt::NoFocus);
  for (const PendingChange& c : changes) {
    auto* row = new QTreeWidgetItem(list_, {qs(c.caption), qs(c.key), qs(c.before), qs(c.after)});
    // The tooltip repeats the whole row as "caption (key): before → after", so a value cut off by
    // a narrow column can still be read in full.
    row->setToolTip(0, qs(c.caption) + QStringLiteral(" (") + qs(c.key) + QStringLiteral("): ") + qs(c.before) +
                           QStringLiteral(" \u2192 ") + qs(c.after));
  }
  // Columns are fitted only after every row exists, so the header length used for the window width
  // below covers the widest value.
  for (int column = 0; column < list_->columnCount(); ++column) list_->resizeColumnToContents(column);
  list_->setVisible(!changes.empty());
  v->addWidget(list_, 1);

  // The question with the question mark icon, as the product asks it.
  auto* ask = new QHBoxLayout;
  auto* icon = new QLabel(this);
  const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
  icon->setAlignment(Qt::AlignTop);
  ask->addWidget(icon);
  question_ = new QLabel(this);
  question_->setTextFormat(Qt::PlainText);
  question_->setWordWrap(true);
  question_->setText(qs(question));
  ask->addWidget(question_, 1);
  v->addLayout(ask);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  // If auto-default were left on, focus moving to OK would make Enter accept. With Cancel as
  // default and focused, an Enter press rejects.
  ok_->setAutoDefault(false);
  ok_->setDefault(false);
  cancel_->setDefault(true);
  cancel_->setFocus();
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(buttons);

  // Wide enough for the list, never beyond the screen (the list scrolls).
  int width = list_->header()->length() + 2 * list_->frameWidth() + 40;
  // Without a parent the primary screen is used, and with no screen at all a 1024x768 area is
  // assumed.
  const QScreen* screen = parent ? parent->screen() : QApplication::primaryScreen();
  const QSize available = screen ? screen->availableSize() : QSize(1024, 768);
  // For example, with a header length of 700, a frame width of 1 and a 1280 px wide area: 700 + 2
  // + 40 = 742, which lies between 420 and 1152, so it is kept.
  width = std::clamp(width, 420, available.width() * 9 / 10);
  // Only up to 16 rows count toward the height, and longer lists scroll. With 3 changes and a font
  // height of 14, rowHeight is 20 and the height is 160 + 4 × 20 plus the question's height,
  // capped at 90% of the available height.
  const int rows = static_cast<int>(std::min<size_t>(changes.size(), 16));
  const int rowHeight = list_->fontMetrics().height() + 6;
  const int height =
      std::min(available.height() * 9 / 10, 160 + (rows + 1) * rowHeight + question_->sizeHint().height());
  resize(width, height);
}

QString WriteConfirmDialog::summaryText() const { return summary_->text(); }
QString WriteConfirmDialog::questionText() const { return question_->text(); }

}  // namespace vistrel
