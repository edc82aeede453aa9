#include "interface/Demarrage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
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

void EcarterReglages() {
  // Le dialogue de fichiers de Qt retient son historique et son dernier dossier dans les
  // réglages de QSettings (QtProject.conf), qu'il relit à l'ouverture suivante : rien ne doit
  // passer d'une exécution à l'autre. Leurs dossiers sont placés sous le fichier du programme
  // lui-même : un fichier ordinaire ne contient pas de dossier, aucun ne s'y crée, même pour
  // root, et aucun réglage ne s'y lit ni ne s'y écrit.
  const QString nulle = QCoreApplication::applicationFilePath() + QStringLiteral("/aucun-reglage");
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    for (QSettings::Scope portee : {QSettings::UserScope, QSettings::SystemScope})
      QSettings::setPath(format, portee, nulle);
}

void PreparerApplication() {
  EcarterReglages();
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
