// Démarrage du programme : l'application « Morvelle », ses textes Qt en français, la fenêtre.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "interface/UPrinc.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Titre des boîtes et de la barre des tâches ; le même nom d'affichage empêche Qt de l'ajouter
  // une seconde fois au titre de la fenêtre.
  QApplication::setApplicationName(QStringLiteral("Morvelle"));
  QApplication::setApplicationDisplayName(QStringLiteral("Morvelle"));
  QApplication::setDesktopFileName(QStringLiteral("morvelle"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/morvelle/morvelle.png")));

  // Dialogues et boîtes de Qt en français ; sans les traductions installées, ils restent en
  // anglais et le programme marche quand même.
  QTranslator traductionQt;
  if (traductionQt.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&traductionQt);

  morvelle::TFPrinc FPrinc;
  FPrinc.show();
  QApplication::exec();
  return 0;
}
