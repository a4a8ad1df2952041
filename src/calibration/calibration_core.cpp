/*
 * Runs the calibration window's logic on a Board of named controls, so the widgets only mirror the
 * board. Each status frame enters through UpdateReadings, which writes the selected readings,
 * their stability colours, the supply, the lamp, the identification line and the serial number.
 * Clicks and keys append or remove CalibrationRow entries in rows_. Every change of the table
 * passes through tableChanged, which rebuilds the table items, redraws the chart and total and
 * rewrites the per-serial autosave. The 50 ms Timer1Timer ends flashes, grows the stability
 * counters, fades the lamp and asks any pending restore question outside the frame path.
 */
#include "calibration/calibration_core.h"

#include <algorithm>
#include <cstdio>

#include "calibration/calibration_controls.h"
#include "common/cp1250.h"
#include "common/format.h"

namespace vistrel {
namespace {

namespace cc = calibration_controls;
namespace col = calibration_colours;

constexpr char kSameFuelText[] =
    "UWAGA! Pomiar z ta sama iloscia paliwa! Skasuj ostatni pomiar aby zapisac nowa wartosc";
constexpr char kRecordQuestion[] = "Zapisac nowy pomiar ?";
constexpr char kDeleteLastQuestion[] = "Usunac ostatni pomiar?";
constexpr char kDeleteAllQuestion[] = "Usunac wszystkie dane?";
constexpr char kSavedText[] = "Plik kalibracyjny zapisany";
constexpr char kSaveFailedText[] = "Nie udalo sie zapisac pliku kalibracji:\n";
// Column headers of the four sources, in the same order as sources_ and the reading values of
// UpdateReadings.
constexpr char kHeaders[kSourceCount][9] = {"AIN1 [V]", "AIN2 [V]", "RS485(1)", "RS485(2)"};
// Counted in 50 ms timer ticks, so a flash or a lamp hold lasts about 100 ms.
constexpr int kFlashTicks = 2;
constexpr int kLampHoldTicks = 2;
// The identification line is cut to 199 bytes; the serial number is the 6 bytes starting at byte
// 25 of that cut line.
constexpr size_t kIdentityMax = 199;
constexpr size_t kSerialOffset = 25;
constexpr size_t kSerialLength = 6;

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, size_t count) {
  // Counts only bytes that start a UTF-8 character, never continuation bytes 10xxxxxx, so the cut
  // never splits a character; for example "ąb" with count 1 returns the two bytes of "ą". A
  // shorter text is returned whole.
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (chars == count) return text.substr(0, i);
      ++chars;
    }
  }
  return text;
}

// Local time as "YYYY-MM-DD hh:mm:ss", stored in the autosave and shown in the restore question.
std::string stampText(const CivilTime& t) {
  return strPrintf("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace

// A null clock in the deps falls back to the system clock; deps_ is initialised before clock_
// because the members are declared in that order.
CalibrationCore::CalibrationCore(CalibrationDeps deps)
    : deps_(std::move(deps)), clock_(deps_.clock ? deps_.clock : &systemClock()), board_(calibrationCatalogue()) {
  const char* const boxes[] = {cc::kAin1Box, cc::kAin2Box, cc::kProbe1Box, cc::kProbe2Box};
  const char* const captions[] = {cc::kAin1Caption, cc::kAin2Caption, cc::kProbe1Caption, cc::kProbe2Caption};
  const char* const readings[] = {cc::kAin1Reading, cc::kAin2Reading, cc::kProbe1Reading, cc::kProbe2Reading};
  for (int i = 0; i < kSourceCount; ++i) {
    sources_[i].box = board_.handle(boxes[i]);
    sources_[i].caption = board_.handle(captions[i]);
    sources_[i].reading = board_.handle(readings[i]);
  }
  window_ = board_.handle(cc::kWindow);
  panel_ = board_.handle(cc::kSourcePanel);
  supply_ = board_.handle(cc::kSupply);
  lamp_ = board_.handle(cc::kLamp);
  table_ = board_.handle(cc::kTable);
  fuel_ = board_.handle(cc::kFuel);
  topUp_ = board_.handle(cc::kTopUp);
  record_ = board_.handle(cc::kRecordButton);
  emptyTank_ = board_.handle(cc::kEmptyTankButton);
  topUpButton_ = board_.handle(cc::kTopUpButton);
  save_ = board_.handle(cc::kSaveButton);
  remarks_ = board_.handle(cc::kRemarks);
  total_ = board_.handle(cc::kTotal);
  chartH_ = board_.handle(cc::kChart);
  chartTop_ = board_.handle(cc::kChartTop);
  chartRight_ = board_.handle(cc::kChartRight);
  statusBar_ = board_.handle(cc::kStatusBar);

  // Start-up: AIN1 selected, fuel 0, top-up step 5, the lamp neutral.
  board_.setChecked(sources_[0].box, true);
  // Written through edit() directly, bypassing setFuel's clamp; the default 5 lies within the 0 to
  // 100 range.
  board_.edit(topUp_).value = kTopUpDefault;
  board_.setBackground(lamp_, col::kLampIdle);
  // The top label follows every later scale change of the chart model; the call after this sets it
  // once for the starting scale, e.g. a scale of 320 shows "10V".
  chart_.onScaleChanged = [this](uint32_t scale) {
    board_.setText(chartTop_, strPrintf("%uV", static_cast<unsigned>(scale >> 5)));
  };
  board_.setText(chartTop_, strPrintf("%uV", static_cast<unsigned>(chart_.scale() >> 5)));
}

// --- Fields -------------------------------------------------------------------------------------

int CalibrationCore::fuel() const { return static_cast<int>(board_.get(fuel_).value); }

void CalibrationCore::setFuel(int litres) {
  // The value is clamped to 0 to 2000, and the field is written only when it changes, so an
  // unchanged value leaves the control untouched.
  const double v = std::clamp(litres, 0, kFuelMaximum);
  if (board_.get(fuel_).value != v) board_.edit(fuel_).value = v;
}

int CalibrationCore::topUp() const { return static_cast<int>(board_.get(topUp_).value); }

bool CalibrationCore::selected(Source source) const {
  return board_.get(sources_[static_cast<int>(source)].box).checked;
}

bool CalibrationCore::anySelected() const {
  for (const SourceState& s : sources_)
    if (board_.get(s.box).checked) return true;
  return false;
}

// The remarks field is cut to 100 characters here, so the file and the autosave never get more
// even when the widget holds a longer text.
std::string CalibrationCore::remarks() const { return firstCharacters(board_.get(remarks_).text, kRemarksMaximum); }

// --- Readings -----------------------------------------------------------------------------------

void CalibrationCore::UpdateReadings(const CalibrationReadings& r) {
  // Each frame re-enables the record button, which Button2Click disables after a row, so at most
  // one row is recorded per frame.
  readingsSeen_ = true;
  board_.setEnabled(record_, true);
  // With no source box checked, the readings, supply, lamp and identity are all left as they were.
  if (!anySelected()) return;

  // The probe values are narrowed to 16 bits, the same width as the analog raw values, for the
  // validity and stability tests.
  const uint16_t values[kSourceCount] = {r.ain1Raw, r.ain2Raw, static_cast<uint16_t>(r.probe1),
                                         static_cast<uint16_t>(r.probe2)};
  for (int i = 0; i < kSourceCount; ++i) {
    SourceState& s = sources_[i];
    const bool analog = i < 2;
    const uint16_t value = values[i];
    // Analog readings are always shown while checked; a probe reading is shown only when
    // probeValid accepts it. Anything else is blanked to " ", and its raw value goes to 0, so a
    // recorded row packs 0 for it.
    if (board_.get(s.box).checked && (analog || probeValid(value))) {
      board_.setText(s.reading, analog ? analogText(value) : probeText(value));
      s.raw = value;
      // A moving reading restarts its tick counter and takes the unstable colour; a steady one is
      // coloured from how many ticks it has stayed steady.
      if (!readingStable(s.previous, value)) {
        s.stableTicks = 0;
        board_.setFont(s.reading, col::kUnstable);
      } else {
        board_.setFont(s.reading, stableColour(static_cast<Source>(i), s.stableTicks));
      }
      s.previous = value;
    } else {
      board_.setText(s.reading, " ");
      s.raw = 0;
    }
  }

  // The supply code is in hundredths of a volt, e.g. 1234 gives "Zasilanie=12.34V".
  board_.setText(supply_, strPrintf("Zasilanie=%d.%01dV", r.supplyCode / 100, r.supplyCode % 100));
  board_.setBackground(lamp_, col::kLampFrame);
  lampHold_ = kLampHoldTicks;

  // The identification line is cp1250 from the unit; the window keeps it as text.
  std::string_view raw = r.identityText.substr(0, std::min(r.identityText.size(), kIdentityMax));
  // The line ends at the first NUL byte, if any, before it is converted from cp1250.
  if (const size_t zero = raw.find('\0'); zero != std::string_view::npos) raw = raw.substr(0, zero);
  const std::string text = cp1250ToUtf8(raw);
  board_.setText(statusBar_, text);
  board_.setHint(statusBar_, text);  // the whole line, where the status bar cuts it
  // A line of 25 bytes or fewer gives an empty serial number.
  const std::string serial =
      raw.size() > kSerialOffset ? cp1250ToUtf8(raw.substr(kSerialOffset, kSerialLength)) : std::string();
  // Only a change of serial number renames the window. The caption is updated even for an empty
  // serial, but only a known one is logged and queued for a restore offer.
  if (serial != serial_) {
    serial_ = serial;
    const std::string caption = kCalibrationCaptionSerial + serial_;
    board_.setText(window_, caption);
    if (!serial_.empty()) {
      WriteCalibrationLog(caption);
      restorePending_ = true;
    }
  }
  identity_ = text;
}

void CalibrationCore::LinkNotAlive() { board_.setBackground(lamp_, col::kLampDead); }

void CalibrationCore::Timer1Timer() {
  // Each countdown resets its colour once, on the tick where it reaches zero; at zero it stays
  // idle.
  if (panelFlash_ > 0 && --panelFlash_ == 0) board_.setBackground(panel_, Colour::defaultColour());
  if (windowFlash_ > 0 && --windowFlash_ == 0) board_.setBackground(window_, Colour::defaultColour());
  // The counter saturates at UINT32_MAX instead of wrapping back to 0, which would make a
  // long-stable reading look fresh.
  for (SourceState& s : sources_)
    if (s.stableTicks != UINT32_MAX) ++s.stableTicks;
  // A red (dead-link) lamp is left red when the hold ends; only the next frame's frame colour
  // replaces it.
  if (lampHold_ > 0 && --lampHold_ == 0 && !(board_.get(lamp_).background == col::kLampDead))
    board_.setBackground(lamp_, col::kLampIdle);
  if (restorePending_) {
    // Asked from the timer rather than from the frame that brought the serial number: the
    // question waits for the user while further frames keep arriving.
    restorePending_ = false;
    offerRestore();
  }
}

// --- Showing ------------------------------------------------------------------------------------

void CalibrationCore::FormShow() {
  // Calling the source-change action rebuilds the headers and visibility for the current boxes and
  // writes its log line on every show.
  shown_ = true;
  RadioGroup1Click();
  if (!serial_.empty()) restorePending_ = true;
}

void CalibrationCore::RadioGroup1Click() {
  board_.setBackground(panel_, col::kSourceFlash);
  panelFlash_ = kFlashTicks;
  // Hidden sources keep their column as a single space, so the headers always have six
  // tab-separated cells.
  std::string headers = "Nr\tPaliwo [Litr]";
  for (int i = 0; i < kSourceCount; ++i) {
    const bool on = board_.get(sources_[i].box).checked;
    board_.setVisible(sources_[i].caption, on);
    board_.setVisible(sources_[i].reading, on);
    headers += '\t';
    headers += on ? kHeaders[i] : " ";
  }
  board_.setText(table_, headers);
  // The log line names only the two analog sources, each as its header or a blank.
  const auto header = [&](int i) { return std::string(board_.get(sources_[i].box).checked ? kHeaders[i] : " "); };
  WriteCalibrationLog("Zmiana kontroli wejsc analogowych: " + header(0) + " , " + header(1));
  redrawChart();
  // Saves the new selection with the table; with no rows there is no autosave to update.
  if (!rows_.empty()) autosave();
}

// --- Recording ----------------------------------------------------------------------------------

std::string CalibrationCore::readingSuffix() const {
  const auto text = [&](int i) { return board_.get(sources_[i].reading).text; };
  // Both analog readings are always included, even when unchecked, in which case their text is the
  // blank left by UpdateReadings.
  std::string suffix = ", " + text(0) + "V, " + text(1) + "V";
  if (board_.get(sources_[2].box).checked) suffix += ", Rs485[1]=" + text(2);
  if (board_.get(sources_[3].box).checked) suffix += ", Rs485[2]=" + text(3);
  return suffix;
}

CalibrationRow CalibrationCore::currentRow(int fuelLitres) const {
  CalibrationRow row;
  row.fuel = fuelLitres;
  // Unchecked sources keep the row's default reading text.
  for (int i = 0; i < kSourceCount; ++i)
    if (board_.get(sources_[i].box).checked)
      row.readings[static_cast<size_t>(i)] = board_.get(sources_[i].reading).text;
  // AIN1's raw value fills the low 16 bits and AIN2's the high 16, e.g. 0x0123 and 0x0456 give
  // 0x04560123.
  row.packed = static_cast<uint32_t>(sources_[0].raw) | static_cast<uint32_t>(sources_[1].raw) << 16;
  return row;
}

void CalibrationCore::appendRow(CalibrationRow row) {
  rows_.push_back(std::move(row));
  flashWindow();
  // The empty-tank row is allowed only as the first row, so any appended row disables its button.
  board_.setEnabled(emptyTank_, false);
  tableChanged();
}

void CalibrationCore::Button2Click() {
  // Nothing is recorded before the first frame: the readings would be the "??" placeholders.
  if (!anySelected() || !readingsSeen_) return;
  const int litres = fuel();
  // Only the last row is compared, so the same fuel can appear again once a different amount lies
  // between.
  if (!rows_.empty() && rows_.back().fuel == litres) {
    tell(kSameFuelText, "BLAD", MessageIcon::Warning);
    return;
  }
  // Without a message sink the question takes its default Ok, so the row is recorded.
  if (ask({kRecordQuestion, "POMIAR", MessageIcon::Question, MessageButtons::OkCancel, MessageAnswer::Ok}) !=
      MessageAnswer::Ok)
    return;
  appendRow(currentRow(litres));
  beep();
  WriteCalibrationLog(strPrintf("Dodano pomiar nr:%d. %dLitrow", static_cast<int>(rows_.size()), litres) +
                      readingSuffix());
  // Disabled until the next frame re-enables it in UpdateReadings.
  board_.setEnabled(record_, false);
}

void CalibrationCore::Button5Click() {
  // Records fuel 0 whatever the fuel field holds, and only into an empty table.
  if (!anySelected() || !rows_.empty() || !readingsSeen_) return;
  appendRow(currentRow(0));
  WriteCalibrationLog(strPrintf("Dodano pomiar pustego baku nr:%d. %dLitrow", static_cast<int>(rows_.size()), fuel()) +
                      readingSuffix());
}

void CalibrationCore::Button6Click() { setFuel(fuel() + topUp()); }

void CalibrationCore::Button1Click() {
  if (rows_.empty()) return;
  // The default answer is Cancel, so without a message sink nothing is deleted.
  if (ask({kDeleteLastQuestion, "UWAGA", MessageIcon::Warning, MessageButtons::OkCancel, MessageAnswer::Cancel}) !=
      MessageAnswer::Ok)
    return;
  rows_.pop_back();
  tableChanged();
  beep();
  // The empty-tank button comes back only when the table is emptied while an analog source is
  // selected.
  if (rows_.empty() && (selected(Source::Ain1) || selected(Source::Ain2))) board_.setEnabled(emptyTank_, true);
  WriteCalibrationLog("Usuniety ostatni pomiar");
}

void CalibrationCore::Button3Click() {
  if (ask({kDeleteAllQuestion, "UWAGA", MessageIcon::Warning, MessageButtons::OkCancel, MessageAnswer::Cancel}) !=
      MessageAnswer::Ok)
    return;
  // The fuel goes back to 0 after a confirmed answer even when there are no rows to clear.
  setFuel(0);
  if (rows_.empty()) return;
  rows_.clear();
  tableChanged();
  beep();
  if (anySelected()) board_.setEnabled(emptyTank_, true);
  WriteCalibrationLog("Usuniecie wszystkich danych");
}

void CalibrationCore::Button4Click() { SaveCalibrationFile(); }

void CalibrationCore::RemarksDoubleClicked() { board_.setText(remarks_, ""); }

void CalibrationCore::FormKeyDown(CalibrationKey key) {
  switch (key) {
    case CalibrationKey::F1:
      // Each key goes through its button's enabled state, except F5, whose handler does its own
      // checks.
      if (board_.get(emptyTank_).enabled) Button5Click();
      break;
    case CalibrationKey::F2:
      if (board_.get(topUpButton_).enabled) Button6Click();
      break;
    case CalibrationKey::F5: Button2Click(); break;
    case CalibrationKey::F10:
      if (board_.get(save_).enabled) Button4Click();
      break;
  }
}

void CalibrationCore::flashWindow() {
  board_.setBackground(window_, col::kRecordedFlash);
  windowFlash_ = kFlashTicks;
}

void CalibrationCore::tableChanged() {
  std::vector<std::string> items;
  items.reserve(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) {
    std::string line;
    // Each row's cells come from the row itself given its index, joined by tabs as the table
    // control expects.
    for (const std::string& cell : rows_[i].cells(i)) {
      if (!line.empty()) line += '\t';
      line += cell;
    }
    items.push_back(std::move(line));
  }
  Control& table = board_.edit(table_);
  table.items = std::move(items);
  // An empty table sets the position to -1.
  table.position = static_cast<int>(rows_.size()) - 1;  // the newest row is scrolled into view
  redrawChart();
  // Any change of the table means the last calibration file no longer matches it, so the autosave
  // no longer counts as saved.
  savedAs_.clear();
  autosave();
}

void CalibrationCore::redrawChart() {
  layout_ = drawCalibrationChart(chart_, rows_, selected(Source::Ain1), selected(Source::Ain2));
  // An emptied table shows no total rather than the last one.
  board_.setText(total_, rows_.empty() ? std::string() : std::to_string(totalFuel(rows_)));
  board_.setText(chartRight_, layout_.drawn ? std::to_string(layout_.top) + "L" : std::string());
  // The tag carries the chart model's revision, so a change of it tells the window the chart must
  // be repainted.
  board_.edit(chartH_).tag = static_cast<int64_t>(chart_.revision());
}

// --- Messages -----------------------------------------------------------------------------------

MessageAnswer CalibrationCore::ask(const MessageRequest& request) {
  // With no message sink every question returns its default answer, and tell shows nothing.
  return deps_.messages ? deps_.messages->show(request) : request.defaultAnswer;
}

void CalibrationCore::tell(std::string text, std::string caption, MessageIcon icon) {
  if (deps_.messages)
    deps_.messages->show({std::move(text), std::move(caption), icon, MessageButtons::Ok, MessageAnswer::Ok});
}

void CalibrationCore::beep() {
  if (deps_.beep) deps_.beep();
}

// --- Files --------------------------------------------------------------------------------------

std::string CalibrationCore::unitDir() const {
  // The log and file follow the unit on the link now when that callback is set; otherwise they
  // follow the serial number read from the identification line.
  return unitDirectory(deps_.workDir ? deps_.workDir() : std::string(),
                       deps_.unitSerial ? deps_.unitSerial() : serial_);
}

bool CalibrationCore::WriteCalibrationLog(std::string_view message) {
  return appendCalibrationLog(unitDir(), message, clock_->localNow());
}

bool CalibrationCore::SaveCalibrationFile() {
  // Returns false, with no message, before any unit identity is known or with fewer than two rows.
  if (identity_.empty() || rows_.size() < 2) return false;
  CalibrationFileHeader header;
  header.identity = identity_;
  header.serial = serial_;
  for (int i = 0; i < kSourceCount; ++i) header.sources[static_cast<size_t>(i)] = board_.get(sources_[i].box).checked;
  header.supply = board_.get(supply_).text;
  header.total = std::to_string(totalFuel(rows_));
  header.remarks = remarks();
  const CalibrationFileResult result = writeCalibrationFile(unitDir(), header, rows_, clock_->localNow());
  if (!result.written) {
    // The table stays; the technician can choose another directory and save again.
    tell(kSaveFailedText + result.path, "BLAD", MessageIcon::Warning);
    return false;
  }
  // Recording the saved path in the autosave makes offerRestore skip it: a saved table is not
  // offered back.
  savedAs_ = result.path;
  autosave();
  tell(kSavedText, "Zapis Ok", MessageIcon::Information);
  return true;
}

std::string CalibrationCore::proposedCsvPath() {
  const CivilTime now = clock_->localNow();
  // Without a serial number the export goes into the working directory itself, or a bare relative
  // name when that is empty.
  if (serial_.empty()) {
    const std::string dir = deps_.workDir ? deps_.workDir() : std::string();
    return (dir.empty() ? std::string() : dir + "/") + "kalibracja_" + fileTimeStamp(now) + ".csv";
  }
  const std::string dir = unitDirectory(deps_.workDir ? deps_.workDir() : std::string(), serial_);
  ensureDirectory(dir);
  return calibrationCsvPath(dir, serial_, now);
}

bool CalibrationCore::ExportCsv(const std::string& path) {
  if (rows_.empty()) {
    tell("Tablica kalibracji jest pusta", "UWAGA", MessageIcon::Warning);
    return false;
  }
  if (!writeCalibrationCsv(path, rows_)) {
    tell("Nie udalo sie zapisac pliku CSV:\n" + path, "BLAD", MessageIcon::Warning);
    return false;
  }
  tell("Plik CSV zapisany:\n" + path, "Zapis Ok", MessageIcon::Information);
  return true;
}

// --- Autosave -----------------------------------------------------------------------------------

std::string CalibrationCore::autosaveFile() const {
  // Keyed to the window's own serial number, not the unitSerial callback that unitDir uses.
  if (serial_.empty()) return {};
  return autosavePath(unitDirectory(deps_.workDir ? deps_.workDir() : std::string(), serial_), serial_);
}

void CalibrationCore::autosave() {
  const std::string path = autosaveFile();
  if (path.empty()) return;
  // An empty table deletes the autosave instead of writing an empty one.
  if (rows_.empty()) {
    std::remove(path.c_str());
    return;
  }
  CalibrationAutosave state;
  state.serial = serial_;
  state.time = stampText(clock_->localNow());
  for (int i = 0; i < kSourceCount; ++i) state.sources[static_cast<size_t>(i)] = board_.get(sources_[i].box).checked;
  state.fuel = fuel();
  state.topUp = topUp();
  state.remarks = remarks();
  state.savedAs = savedAs_;
  state.rows = rows_;
  // The unit's directory is created before writing, since writeAutosave does not create it.
  ensureDirectory(unitDirectory(deps_.workDir ? deps_.workDir() : std::string(), serial_));
  writeAutosave(path, state);
}

void CalibrationCore::offerRestore() {
  // Offered only into an empty table, and only once per serial number in a run, even when
  // declined.
  if (!rows_.empty() || serial_.empty()) return;
  if (std::find(offeredSerials_.begin(), offeredSerials_.end(), serial_) != offeredSerials_.end()) return;
  const std::string path = autosaveFile();
  const std::optional<CalibrationAutosave> state = readAutosave(path);
  // A missing or unreadable autosave, an empty one, one already saved as a calibration file or one
  // for another serial number is passed over silently.
  if (!state || state->rows.empty() || !state->savedAs.empty() || state->serial != serial_) return;
  offeredSerials_.push_back(serial_);
  const std::string question = strPrintf(
      "Znaleziono niezapisana tablice kalibracji nadajnika S/N= %s\n(%d pomiarow, ostatnia zmiana %s).\n\n"
      "Przywrocic ja?",
      serial_.c_str(), static_cast<int>(state->rows.size()), state->time.c_str());
  if (ask({question, "Pytanie", MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes}) !=
      MessageAnswer::Yes) {
    // Kept aside rather than overwritten by the next step of the new table.
    std::rename(path.c_str(), (path + ".old").c_str());
    return;
  }
  // The table is checked again after the answer, because the question waited for the user while
  // other events kept running.
  if (rows_.empty()) restore(*state);
}

void CalibrationCore::restore(const CalibrationAutosave& state) {
  // Restoring sets the fields straight into the board; the parser has already kept fuel and step
  // within their limits.
  for (int i = 0; i < kSourceCount; ++i) board_.setChecked(sources_[i].box, state.sources[static_cast<size_t>(i)]);
  board_.edit(fuel_).value = state.fuel;
  board_.edit(topUp_).value = state.topUp;
  board_.setText(remarks_, state.remarks);
  rows_ = state.rows;
  // A restored table is never empty, so the empty-tank button is off.
  board_.setEnabled(emptyTank_, false);
  // The source-change action rebuilds the headers and visibility for the restored boxes, and
  // tableChanged then refills the table, chart and autosave.
  RadioGroup1Click();
  tableChanged();
  WriteCalibrationLog(
      strPrintf("Przywrocono tablice kalibracji z autozapisu (%d pomiarow)", static_cast<int>(rows_.size())));
}

}  // namespace vistrel
