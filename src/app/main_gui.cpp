// vistrel: the GUI program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Vistrel");
  QApplication::setApplicationName("Vistrel");
  QMainWindow window;
  window.setObjectName("Form1");
  window.setWindowTitle("GPS Vistrel");
  window.resize(1200, 735);
  window.setMinimumHeight(550);
  window.show();
  return app.exec();
}
