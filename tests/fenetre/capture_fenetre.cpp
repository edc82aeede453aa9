// Capture de la fenêtre sur un vrai script, pour la documentation : script analysé, premier
// champ choisi, sortie nommée, décalage d'un mois, mise à jour faite.
// Usage : capture-fenetre <script.sql> <image.png>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "DialogueFichierTest.h"
#include "interface/BoiteMessage.h"
#include "interface/Demarrage.h"
#include "interface/UPrinc.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage : capture-fenetre <script.sql> <image.png>\n");
    return 2;
  }
  morvelle::PreparerApplication();
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

  const QString script = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
  const QString image = QString::fromLocal8Bit(argv[2]);
  QTemporaryDir dossier;

  auto opd = std::make_unique<morvelle::test::DialogueFichierTest>();
  auto svd = std::make_unique<morvelle::test::DialogueFichierTest>();
  opd->Accepter(script);
  svd->Accepter(dossier.filePath(QStringLiteral("commandes-decalees.sql")));
  auto* ouverture = opd.get();
  morvelle::TFPrinc fenetre(std::move(opd), std::move(svd));
  fenetre.show();
  if (!QTest::qWaitForWindowExposed(&fenetre)) return 1;

  QTest::mouseClick(fenetre.findChild<QPushButton*>(QStringLiteral("btSelectCrea")), Qt::LeftButton);
  if (ouverture->nbInattendus != 0) return 1;
  auto* lesCh = fenetre.findChild<QListWidget*>(QStringLiteral("lesCh"));
  if (lesCh->count() == 0) return 1;
  QTest::mouseClick(lesCh->viewport(), Qt::LeftButton, {}, lesCh->visualItemRect(lesCh->item(0)).center());
  QTest::mouseClick(fenetre.findChild<QPushButton*>(QStringLiteral("btFicSortie")), Qt::LeftButton);
  fenetre.findChild<QRadioButton*>(QStringLiteral("rdMois"))->setChecked(true);
  auto* edNombre = fenetre.findChild<QLineEdit*>(QStringLiteral("edNombre"));
  edNombre->selectAll();
  QTest::keyClicks(edNombre, QStringLiteral("1"));
  // Après la mise à jour, la ligne d'état ne montre plus le chemin du dossier temporaire.
  bool boiteMontree = false;
  morvelle::BoiteMessage::Intercepter([&](const morvelle::BoiteMessage::Affichage&) { boiteMontree = true; });
  QTest::mouseClick(fenetre.findChild<QPushButton*>(QStringLiteral("btMajDate")), Qt::LeftButton);
  if (boiteMontree) return 1;
  QApplication::processEvents();
  return fenetre.grab().save(image) ? 0 : 1;
}
