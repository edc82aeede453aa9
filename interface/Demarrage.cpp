#include "interface/Demarrage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Les ressources d'une bibliothèque statique ne s'inscrivent pas seules : hors de tout espace de
// noms, comme Q_INIT_RESOURCE l'exige.
static void InitialiserRessources() { Q_INIT_RESOURCE(morvelle); }

namespace morvelle {

QIcon IconeProgramme() {
  InitialiserRessources();
  QIcon icone;
  for (int taille : {16, 32, 48, 64, 128, 256})
    icone.addFile(QStringLiteral(":/morvelle/morvelle-%1.png").arg(taille), QSize(taille, taille));
  return icone;
}

void PreparerApplication() {
  QApplication::setApplicationName(QStringLiteral("Morvelle"));
  QApplication::setApplicationVersion(QStringLiteral(MORVELLE_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("morvelle"));
  QApplication::setWindowIcon(IconeProgramme());

  // Le programme parle français : sur un poste sans langue, Qt écrirait en anglais ce qu'il
  // formate selon la langue par défaut.
  if (QLocale::system().language() == QLocale::C) QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

  // Dialogues et boîtes de Qt en français ; sans les traductions installées, ils restent en
  // anglais et le programme marche quand même.
  auto* traductionQt = new QTranslator(qApp);
  if (traductionQt->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(traductionQt);
  else
    delete traductionQt;
}

}  // namespace morvelle
