// La zone du nombre par tous les chemins qui y mettent du texte sans le taper : Ctrl+V, Maj+Inser,
// clic du milieu (sélection X11), « Coller » du menu contextuel, dépôt. Seuls des chiffres, sept au
// plus, y entrent ; un texte refusé laisse la zone telle qu'elle était, sans en garder une partie.
// Lancé aussi sous X11 (Xvfb), où le clic du milieu colle la sélection.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "BancFenetre.h"

using morvelle::test::BancFenetre;

namespace {

bool MontrerNombre(BancFenetre& banc) {
  banc.opd->Accepter(banc.Ecrire(QStringLiteral("commandes.sql"), morvelle::test::scriptCommandes));
  banc.svd->Accepter(banc.Chemin(QStringLiteral("sortie.sql")));
  return banc.Cliquer("btSelectCrea") && banc.CliquerChamp(0) && banc.Cliquer("btFicSortie") &&
         banc.Visible("edNombre");
}

// Texte déposé sur la zone, après le « 0 » : approche, survol, puis dépôt s'il est accepté.
void Deposer(QLineEdit* zone, const QString& texte) {
  QMimeData donnees;
  donnees.setText(texte);
  const QPoint point(zone->width() - 3, zone->height() / 2);
  QDragEnterEvent entree(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(zone, &entree);
  if (!entree.isAccepted()) return;
  QDragMoveEvent survol(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(zone, &survol);
  if (!survol.isAccepted()) return;
  QDropEvent depot(QPointF(point), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(zone, &depot);
}

}  // namespace

class TestCollage : public QObject {
  Q_OBJECT

 private slots:
  void coller_data() {
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    struct Cas {
      const char* nom;
      const char* texte;
      const char* attendu;
    };
    // La zone montre « 0 », curseur à la fin.
    const Cas cas[] = {
        {"chiffres", "42", "042"},
        {"lettres", "abc", "0"},
        {"chiffres et signe", "-12", "0"},
        {"chiffres et blanc", "1 2", "0"},
        {"chiffre non latin", "\u0663", "0"},
        {"sept chiffres en tout", "123456", "0123456"},
        {"huit chiffres en tout : refusé entier", "1234567", "0"},
        {"onze chiffres", "99999999999", "0"},
    };
    for (const char* chemin : {"Ctrl+V", "Maj+Inser", "clic du milieu", "menu Coller", "dépôt"})
      for (const Cas& c : cas)
        QTest::addRow("%s, %s", chemin, c.nom)
            << QString::fromUtf8(chemin) << QString::fromUtf8(c.texte) << QString::fromUtf8(c.attendu);
  }

  void coller() {
    QFETCH(QString, chemin);
    QFETCH(QString, texte);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QVERIFY(MontrerNombre(banc));
    auto* edNombre = banc.Trouver<QLineEdit>("edNombre");
    QTest::mouseClick(edNombre, Qt::LeftButton);
    QTest::keyClick(edNombre, Qt::Key_End);
    QClipboard* pressePapiers = QGuiApplication::clipboard();

    if (chemin == QLatin1String("Ctrl+V")) {
      pressePapiers->setText(texte);
      QTest::keyClick(edNombre, Qt::Key_V, Qt::ControlModifier);
    } else if (chemin == QLatin1String("Maj+Inser")) {
      pressePapiers->setText(texte);
      QTest::keyClick(edNombre, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (chemin == QLatin1String("clic du milieu")) {
      if (!pressePapiers->supportsSelection()) QSKIP("pas de sélection X11 sur cette plateforme");
      pressePapiers->setText(texte, QClipboard::Selection);
      QTest::mouseClick(edNombre, Qt::MiddleButton, {}, QPoint(edNombre->width() - 3, edNombre->height() / 2));
    } else if (chemin == QLatin1String("menu Coller")) {
      pressePapiers->setText(texte);
      std::unique_ptr<QMenu> menu(edNombre->createStandardContextMenu());
      // L'action n'a pas de nom d'objet : son texte, traduit comme QLineEdit le traduit.
      const QString libelle = QCoreApplication::translate("QLineEdit", "&Paste");
      QAction* coller = nullptr;
      for (QAction* action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == libelle) coller = action;
      QVERIFY(coller != nullptr);
      QVERIFY(coller->isEnabled());
      coller->trigger();
    } else {
      Deposer(edNombre, texte);
    }
    QTEST(edNombre->text(), "attendu");
  }

  // Un script déposé sur la zone du nombre l'est sur la fenêtre : la zone ne le prend pas pour
  // du texte.
  void scriptDeposeSurLaZone() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QVERIFY(MontrerNombre(banc));
    auto* edNombre = banc.Trouver<QLineEdit>("edNombre");
    const QString autre = banc.Ecrire(QStringLiteral("autre.sql"),
                                      "CREATE TABLE Autre (d DATE);\nINSERT INTO Autre VALUES ('2010-01-01');\n");
    QMimeData donnees;
    donnees.setUrls({QUrl::fromLocalFile(autre)});
    donnees.setText(autre);
    const QPoint point = edNombre->rect().center();
    QDragEnterEvent entree(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edNombre, &entree);
    QVERIFY(entree.isAccepted());
    QDropEvent depot(QPointF(point), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edNombre, &depot);
    QTRY_COMPARE(banc.Entrees("lesCh"), QStringList{"Autre.d"});
    QCOMPARE(edNombre->text(), QStringLiteral("0"));
  }
};

QTEST_MAIN(TestCollage)
#include "test_collage.moc"
