/*
 * Holds the fixed control catalogues of the about window and the wiring picture window, and the
 * change history text that the about window shows. The catalogues are constant arrays handed out
 * through Catalogue values that name each window. The history is one string constant returned as a
 * view, so nothing is built or copied at run time.
 */
#include "session/about_controls.h"

namespace vistrel {
namespace {

using K = ControlKind;

// The window entry carries the window's title. The two memo entries have empty text in the
// catalogue.
constexpr ControlSpec kAboutControls[] = {
    {about_controls::kWindow, K::Window, "O programie"},
    {about_controls::kHistory, K::Memo, ""},
    {about_controls::kVehicleList, K::Memo, ""},
};

// The picture entry has no text; the catalogue names the control but holds no image.
constexpr ControlSpec kWiringControls[] = {
    {wiring_controls::kWindow, K::Window, "Schemat podłączenia"},
    {wiring_controls::kPicture, K::Picture, ""},
};

// Newest first, as a technician reads it: what changed for them in each step of the program.
constexpr std::string_view kHistory =
    "GPS Vistrel dla Linuksa - historia zmian\n"
    "Licencja: GNU GPL w wersji 3 lub pozniejszej (GPL-3.0-or-later); wykresy: Qt Charts (GPL-3.0).\n"
    "\n"
    "2026-12-12\n"
    "- Liczniki: ustawianie i kasowanie calkowitego zuzycia paliwa (dwa potwierdzenia) oraz ustawianie "
    "dystansu GPS w nadajniku.\n"
    "- Klikniecie numeru telefonu: prosba o SMS aktualizujacy numer wlasny (GPS:WHOIS=A).\n"
    "- Lista pastylek kierowcow w katalogu nadajnika (GPS<nr>.ibutton.txt).\n"
    "- \"Odlaczenie baterii\" nie wstrzymuje programu na czas oczekiwania.\n"
    "- Mapy, strona programu, pobieranie programu i bazy pojazdow; adresy w ustawieniach.\n"
    "- Okno \"O programie\" i schemat podlaczenia nadajnika.\n"
    "- vistrel-cli verify: sprawdzenie sumy kontrolnej raportu i pliku kalibracji.\n"
    "- Przyczyna kazdego bledu polaczenia w konsoli systemowej (opis bledu, kody adaptera).\n"
    "- Raport z instalacji: plik raportu z suma kontrolna, zrzut okna JPEG, odnosnik e-mail.\n"
    "- Kalibracja sond paliwa: pomiary ze stabilnoscia odczytu, wykres, plik i dziennik kalibracji.\n"
    "- Konfiguracja nadajnika: odczyt w trzech etapach, zapis z potwierdzeniami, opis ustawien.\n"
    "- Lista zdarzen: godziny jednocyfrowe i wiersze polaczen z serwerem poprawnie podzielone.\n"
    "- Konsole ograniczone do 6000 wierszy przy kazdym dopisaniu.\n"
    "- Nadajnik wysylajacy status sam z siebie jest odpytywany i rozpoznawany.\n"
    "- Baza pojazdow w osobnym module; okna z katalogow kontrolek.\n"
    "- \"Zasil z usb\" nieaktywne, gdy odlaczony port czeka na ponowne podlaczenie.\n"
    "- Nazwa pojazdu CAN wraca po kodzie 0 lub nieznanym kodzie.\n"
    "- Okno glowne odswiezane najwyzej co 100 ms przy szybkim nadajniku.\n"
    "- vistrel-cli monitor i decode: konsole na zywo, zapis i odtwarzanie strumienia.\n"
    "- Przyciski serwisowe: polecenia \"switch uart to\", lista polecen Db, pole CM.\n"
    "- Okno glowne: widok szczegolowy i uproszczony, lista zdarzen, obrazy nadajnika.\n"
    "- Porty: urzadzenia szeregowe z udev, adapter \"KORVEL GPS\", tryb zdalny TCP, tryb "
    "demonstracyjny, ponowne otwarcie odlaczonego portu.\n"
    "- Dekodowanie ramek statusu i zdarzen, CAN i J1708, tachograf i MobileEye, sondy RS-485 i "
    "ekspandery, wejscia analogowe, pastylki, licznik, eco-driving.\n"
    "- Baza pojazdow CarBase.vdb2 z lista wbudowana.\n"
    "- vistrel-sim: nadajnik programowy do prob i testow, z usterkami na zadanie.\n"
    "- Pierwsza wersja dla Linuksa: port szeregowy, odbiornik ramek, konsole i logi.\n";

}  // namespace

// Each Catalogue pairs a window's name with its array. Both arrays are namespace-scope constants
// that live for the whole program, so whatever a Catalogue refers to in them stays valid.
Catalogue aboutCatalogue() { return {about_controls::kWindow, kAboutControls}; }
Catalogue wiringCatalogue() { return {wiring_controls::kWindow, kWiringControls}; }
// Returns a view of a string literal, valid for the whole program. Every line of the text,
// including the last, ends with LF.
std::string_view changeHistoryText() { return kHistory; }

}  // namespace vistrel
