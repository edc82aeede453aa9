// Un dossier d'export dans la fenêtre : déposé ou donné au lancement, il est lu tout entier ; le
// dialogue de sortie demande alors un dossier, et la mise à jour écrit ce dossier.
#include <QDir>
#include <QTest>

#include "BancFenetre.h"

using morvelle::BoiteMessage;
using morvelle::test::BancFenetre;

namespace {

const QString finAnalyseDates = QString::fromUtf8("Fin d'analyse des dates");
const QString finTraitement = QString::fromUtf8("Fin du traitement : 2 dates décalées dans 1 champ");

// Définitions à part, données en deux morceaux, un fichier qui n'a rien à changer.
QString EcrireExport(const BancFenetre& banc) {
  QDir().mkpath(banc.Chemin(QStringLiteral("db")));
  banc.Ecrire(QStringLiteral("db/db.t-schema.sql"), "CREATE TABLE `t` (`id` int, `d` date);\n");
  banc.Ecrire(QStringLiteral("db/db.t.00000.sql"), "INSERT INTO `t` VALUES\n(1,\"2004-01-31\");\n");
  banc.Ecrire(QStringLiteral("db/db.t.00001.sql"), "INSERT INTO `t` VALUES\n(2,\"2004-03-15\"),\n(3,\"x\");\n");
  banc.Ecrire(QStringLiteral("db/metadata"), "Started dump\n");
  return banc.Chemin(QStringLiteral("db"));
}

}  // namespace

class TestDossiers : public QObject {
  Q_OBJECT

 private slots:
  void depotPuisMiseAJour() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    const QString dossier = EcrireExport(banc);
    QVERIFY(banc.Deposer(dossier));
    QTRY_COMPARE(banc.Etat(), finAnalyseDates);
    QCOMPARE(banc.Entrees("lesCh"), QStringList{"`t`.`d`"});
    QCOMPARE(banc.Entrees("lesDt"), QStringList{"31/01/2004  -  15/03/2004"});
    QVERIFY(banc.opd->titres.isEmpty());
    QCOMPARE(banc.fenetre->windowTitle(), QString::fromUtf8("db — Morvelle"));

    QVERIFY(banc.CliquerChamp(0));
    const QString sortie = banc.Chemin(QStringLiteral("sortie"));
    banc.svd->Accepter(sortie);
    QVERIFY(banc.Cliquer("btFicSortie"));
    QVERIFY(banc.svd->choixDossier);
    QCOMPARE(banc.svd->titres, QStringList{QStringLiteral("Choisir le dossier de sortie")});
    QVERIFY(banc.Cliquer("rdMois"));
    banc.TaperNombre(QStringLiteral("1"));
    QVERIFY(banc.Cliquer("btMajDate"));
    QCOMPARE(banc.Etat(), finTraitement);
    QCOMPARE(BancFenetre::Lire(sortie + "/db.t.00000.sql"),
             QByteArray("INSERT INTO `t` VALUES\r\n(1,\"2004-02-29\");\r\n"));
    QCOMPARE(BancFenetre::Lire(sortie + "/db.t-schema.sql"), BancFenetre::Lire(dossier + "/db.t-schema.sql"));
    QCOMPARE(BancFenetre::Lire(sortie + "/metadata"), QByteArray("Started dump\n"));
    // Le compte rendu nomme le fichier de la valeur.
    QCOMPARE(banc.boites.size(), 1);
    QCOMPARE(banc.boites.first().details, QString::fromUtf8("`t`.`d` : 2 dates décalées, 1 valeur non convertie\n"
                                                            "db.t.00001.sql:ligne 3\t`t`.`d`\t\"x\""));

    // Un script ouvert ensuite remet le dialogue de sortie aux fichiers.
    banc.opd->Accepter(
        banc.Ecrire(QStringLiteral("seul.sql"), "CREATE TABLE t (d DATE);\nINSERT INTO t VALUES ('2004-01-01');\n"));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    QVERIFY(banc.CliquerChamp(0));
    banc.svd->Accepter(banc.Chemin(QStringLiteral("seul-sortie.sql")));
    QVERIFY(banc.Cliquer("btFicSortie"));
    QVERIFY(!banc.svd->choixDossier);
  }

  // Le dossier donné au lancement, et sa sortie refusée quand c'est lui-même : l'erreur s'affiche,
  // la fenêtre reste prête.
  void lancementEtSortieRefusee() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    const QString dossier = EcrireExport(banc);
    banc.fenetre->OuvrirScript(dossier);
    QCOMPARE(banc.Etat(), finAnalyseDates);
    QVERIFY(banc.CliquerChamp(0));
    banc.svd->Accepter(dossier);
    QVERIFY(banc.Cliquer("btFicSortie"));
    QVERIFY(banc.Cliquer("btMajDate"));
    QCOMPARE(banc.boites.size(), 1);
    QCOMPARE(banc.boites.first().texte,
             QString::fromUtf8("Le dossier de sortie est le dossier lu : choisir un autre dossier."));
    QCOMPARE(BancFenetre::Lire(dossier + "/db.t.00000.sql"),
             QByteArray("INSERT INTO `t` VALUES\n(1,\"2004-01-31\");\n"));
    QVERIFY(banc.Visible("btMajDate"));
  }
};

QTEST_MAIN(TestDossiers)
#include "test_dossiers.moc"
