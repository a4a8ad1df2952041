/*
 * Holds every fixed display text the decoders look up by number, in one flat table of
 * kEventNameCount entries, and gives access to it. EventNames hands out the whole table; eventName
 * returns one entry, with a bounds check; ChannelName turns a channel bit set into a short name.
 * The table is split into sections with fixed bases, and a text is found by adding its code to the
 * base of its section. No state is shared between calls, and the table is constant static data, so
 * the order of calls does not matter.
 */
#include "decode/event_names.h"

#include <iterator>

#include "common/format.h"

namespace vistrel {

// clang-format off
namespace {

// The sections have these bases: J1708 states at 1, MobileEye states at 5, event codes at 9,
// status message codes at 78 + (code - 0x20), input names at 174, modem reset reasons at 224,
// route point reasons at 240 and tachograph states at 254. For example, event code 0 is at 9,
// status message 'A' (0x41) is at 78 + 33 = 111, modem reason 3 is at 227 ("CREG") and tachograph
// state 7 is at 261 ("DDD ok"). Entries such as the '=', 'U', 'm' and 'w' messages contain printf
// conversions, so they are format templates and not finished text. Several texts repeat, for
// example "Jamming" at event codes 40 and 52, and " OFF" at 1 and 5.
constexpr const char* kEventNameTable[] = {
    // 0: not a name
    "",
    // 1-4: J1708 states
    " OFF", "ON", "No data!", "??",
    // 5-8: MobileEye states
    " OFF", "ON", "works", "no data!",
    // 9-77: event names, codes 0-68
    "zaplon on", "zaplon off", "uzbrojenie on", "rozbrojenie on",                        // 0-3
    "sabot wewn.", "powrot sab.wewn", "sabot zewn.", "powrot sab.zewn",                  // 4-7
    "alarm wejscia 1", "powrot wejscia 1", "alarm wejscia 2", "powrot wejscia 2",        // 8-11
    "alarm wejscia 3", "powrot wejscia 3", "alarm wejscia 4", "powrot wejscia 4",        // 12-15
    "Akumulator LOW", "Akumulator OK", "BAT LOW", "Podtrzymanie OK",                     // 16-19
    "Zanik GPS", "GPS ok", "Poza regionem", "Region ok",                                 // 20-23
    "Predkosc HIGH", "Predkosc ok", "Napiecie analogowe 1 Err", "Napiecie analogowe 1 Ok",  // 24-27
    "Inny oper.GSM", "Oper.GSM ok", "Napiecie analogowe 2 Err", "Napiecie analogowe 2 Ok",  // 28-31
    "Silnik On", "Silnik Off", "Ochrona Akumulatora", "Ochrona Akumulatora off",         // 32-35
    "Otwarcie drzwi(CAN)", "Zakmniecie drzwi(CAN)", "Autoryzacja-start", "Autoryzacja-stop",  // 36-39
    "Jamming", "Koniec jammingu", "", "",                                                // 40-43
    "", "", "", "",                                                                      // 44-47
    "SYSTEM:", "Test okresowy", "Alarm", "Aktualizacja GPS",                             // 48-51
    "Jamming", "Holowane", "Logowanie kierowcy", "Zmiana stanu CAN",                     // 52-55
    "Wypadek", "Podniesiene auta", "Brak autoryzacji", "Zmiana poziomu paliwa",          // 56-59
    "ECO-Sumy", "ECO-Event", "DDD Event", "MobileEye Event",                             // 60-63
    "", "", "", "", "",                                                                  // 64-68
    // 78-173: status message names, codes 0x20-0x7F
    "Start programu ",                                   // ' '
    "RTC: inicjalizacja",                                // '!'
    "GPS: power on",                                     // '"'
    "GPS: brak fixa",                                    // '#'
    "GPS: fix",                                          // '$'
    "GPS: power off",                                    // '%'
    "BT: power up",                                      // '&'
    "BT: power off",                                     // '\''
    "BT: niepodlaczone",                                 // '('
    "BT: polaczone",                                     // ')'
    "USB: podlaczone",                                   // '*'
    "USB: odlaczone",                                    // '+'
    "Modem: power off",                                  // ','
    "Modem: power on",                                   // '-'
    "Modem: ATOK",                                       // '.'
    "Modem: pin ok",                                     // '/'
    "Modem: zainicjowany",                               // '0'
    "Modem: niezalogowany w GSM",                        // '1'
    "Modem: zalogowany do GSM",                          // '2'
    "Modem: gotowy do sms",                              // '3'
    "Modem: zalogowany do GPRS",                         // '4'
    "?", "?", "?", "?", "?", "?", "?",                   // '5' - ';'
    "Modem: blad inicjalizacji na komendzie ",           // '<'
    "->%s",                                              // '='
    "Zdarzenie przestarzale i pominiete",                // '>'
    "Modem: wymuszenie zamkniecia TCP",                  // '?'
    "Modem: zresetowany od: ",                           // '@'
    "Wylaczenie modemu na minut=",                       // 'A'
    "Odebrano przedstawienie sie na kanale ",            // 'B'
    "Modem: zmiana operatora z poza listy",              // 'C'
    "Modem: odebrany sms",                               // 'D'
    "Modem: odebrany CLIP",                              // 'E'
    "Modem: blad podlaczenia TCP",                       // 'F'
    "Modem: logowanie do GPRS:",                         // 'G'
    "Modem: blad logowania do GPRS",                     // 'H'
    "Modem: deaktywacja kontekstu",                      // 'I'
    "Modem: sygnal odlaczenia TCP",                      // 'J'
    "Modem: wymuszenie zakmniecia kontekstu",            // 'K'
    "Modem: wyslanie smsa",                              // 'L'
    "I/O: alarm",                                        // 'M'
    "I/O: powrot",                                       // 'N'
    "I/O: blokada",                                      // 'O'
    "I/O: odblokowanie",                                 // 'P'
    "Output ON",                                         // 'Q'
    "Output OFF",                                        // 'R'
    "LOG czasowy",                                       // 'S'
    "LOG text",                                          // 'T'
    "RTC: roznica czasu z GPS o %dsek",                  // 'U'
    "RTC: uaktualnienie czasu",                          // 'V'
    "PUNKT TRASY",                                       // 'W'
    "Aktualizacja oprogramowania z ",                    // 'X'
    "Blad aktualizacji oprogramowania",                  // 'Y'
    "Aktualizacja opgrogramowania gotowa z ",            // 'Z'
    "Zapis danych kalibrujacych",                        // '['
    "Zablokowane haslo dostepu, kanal: ",                // '\\'
    "Zmiana konfiguracji z kanalu: ",                    // ']'
    "??.?",                                              // '^'
    "Odczyt eventow z kanalu: ",                         // '_'
    "Wykonanie komendy ",                                // '`'
    "Dostep do Vistrel z kanalu ",                       // 'a'
    "Komenda do wykonania na kanale ",                   // 'b'
    "  ",                                                // 'c'
    "Odciecie akumulatora",                              // 'd'
    "Podlaczenie zasilania",                             // 'e'
    "Wylaczenie ladowania",                              // 'f'
    "Wlaczenie ladowania",                               // 'g'
    "Identyfikacja kierowcy",                            // 'h'
    "Autoryzacja zaplonu",                               // 'i'
    "Modem: obudzenie",                                  // 'j'
    "Modem: uspienie",                                   // 'k'
    "Tryb serwisowy z kanalu ",                          // 'l'
    "Tryb serwisowy off: %c",                            // 'm'
    "Nie mozna uzbroic - alarm",                         // 'n'
    "Modem: zmiana operatora z listy",                   // 'o'
    "Ping poprawny",                                     // 'p'
    "Ping - blad",                                       // 'q'
    "tacho: ",                                           // 'r'
    "Zdarzenie - nieaktywne",                            // 's'
    "Zdarzenie - system nieuzrobojny",                   // 't'
    "Zdarzenie - zablokowane wysylanie",                 // 'u'
    "Nastapi ponowne uruchomienie urzadzenia",           // 'v'
    "Detekcja wadliwego akumulatorka: poziom %d",        // 'w'
    "Inicjalizacja flashu",                              // 'x'
    "Wyzerowanie eventow  z kanalu ",                    // 'y'
    "Wyzerowanie rejestratora  z kanalu ",               // 'z'
    "CAN nie nadaje",                                    // '{'
    "CAN wylaczony",                                     // '|'
    "CAN pracuje",                                       // '}'
    "J1708 - ",                                          // '~'
    "Mobile Eye - ",                                     // 0x7F
    // 174-223: input and alarm names
    "ZAPLON", "UZBROJENIE", "SABOTAZ WEWN.", "SABOTAZ ZEWN.",                            // 0-3
    "WEJSCIE 1", "WEJSCIE 2", "WEJSCIE 3", "WEJSCIE 4",                                  // 4-7
    "AKUMULATOR", "AKUM.WEWN.", "GPS FIX", "REGION",                                     // 8-11
    "PREDKOSC", "ANALOG AN1", "GSM OPERATOR", "ANALOG AN2",                              // 12-15
    "SILNIK", "OCHRONA AKUMLATORA", "ACC.CON", "OTWARCIE DRZWI",                         // 16-19
    "ZAMKNIECIE DRZWI", "ZAUTORYZOWANY", "KONIEC AUTORYZACJI", "",                       // 20-23
    "", "", "", "", "", "", "",                                                          // 24-30
    "SYSTEM:", "TEST", "ALARM", "GPS.FIX",                                               // 31-34
    "JAMMING", "HOLOWANIE", "IDENTYFIKACJA KIEROWCY", "ZMIANA STANU CAN",                // 35-38
    "UDERZENIE", "PODNIESIENIE", "ALARM AUTORYZACJI", "UBYTEK PALIWA",                   // 39-42
    "ECO - Sumy", "ECO - Event", "DDD Event", "MOBILE EYE ",                             // 43-46
    "?", "?", "?",                                                                       // 47-49
    // 224-239: modem reset reasons
    "powod nieznany", "brak odpowiedzi", "odp.ERROR", "CREG",                            // 0-3
    "CSQ", "wysylanie SMS", "GPRS", "SIM NOT READY",                                     // 4-7
    "programowy", "uzytkownik", "blad COPS", "brak karty SIM",                           // 8-11
    "SIM PUK - karta zablokowana", "??", "??", "??",                                     // 12-15
    // 240-253: route point reasons
    "NIL", "(predkosc)", "(czas)", "(kierunek)", "(dystans)", "(region)", "(zaplon)",    // 0-6
    "(postoj)", "(uzytkownika)", "(CAN)", "(operator)", "(sms)", "(aktualizacja RTC)",   // 7-12
    "???",                                                                               // 13
    // 254-269: tachograph states
    "off", "on", "sleep", "wakeup", "??", "reconnect to upload", "auth ok", "DDD ok",    // 0-7
    "DDD error", "delete DDD", "request DDD", "test Ok", "", "", "", "",                 // 8-15
};
// clang-format on
static_assert(std::size(kEventNameTable) == kEventNameCount, "the name table has 270 entries");

}  // namespace

// The span has a fixed extent of kEventNameCount and points at the static table, so it stays valid
// for the whole run and the size check can happen at compile time.
std::span<const char* const, kEventNameCount> EventNames() {
  // The extent matches the array exactly, which the static_assert above enforces.
  return std::span<const char* const, kEventNameCount>(kEventNameTable);
}

// Gives one table entry, or "?" for any index outside the table. For example, -1 and 270 both give
// "?", and 9 gives "zaplon on".
const char* eventName(long index) {
  // The negative test comes first, so the cast to size_t never turns a negative index into a huge
  // valid-looking one. Because long can be wider than int, no truncation happens before the test.
  if (index < 0 || static_cast<size_t>(index) >= kEventNameCount) return "?";
  // Inside the table the text may be empty, as at index 0 and in the unused slots. Some entries
  // are "?" themselves, so a "?" result on its own does not show that the index was out of range.
  return kEventNameTable[index];
}

// Names the first matching channel in a fixed priority order: USB, TCP, SMS3, SMS2, SMS1. When
// several bits are set, only the highest-priority name is returned. For example, 0x82 gives "USB"
// and 0x06 gives "TCP".
std::string ChannelName(uint8_t bits) {
  // Bit 7 is tested before the rest, so USB wins over any other bit in the same byte.
  if (bits & 0x80) return "USB";
  if (bits & 0x02) return "TCP";
  if (bits & 0x04) return "SMS3";
  if (bits & 0x08) return "SMS2";
  if (bits & 0x10) return "SMS1";
  // With none of the five named bits set, the byte is printed as two uppercase hex digits. For
  // example, 0 gives "00" and 0x41 gives "41", because bits 0, 5 and 6 have no name.
  return strPrintf("%02X", bits);
}

}  // namespace vistrel
