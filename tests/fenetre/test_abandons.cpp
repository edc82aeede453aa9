// Abandons et échecs d'une ouverture : un dialogue abandonné, celui du script de création comme
// celui du script d'insertions, ou un script qui ne se lit pas laissent la fenêtre où elle était.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

#include "BancFenetre.h"

using morvelle::BoiteMessage;
using morvelle::test::BancFenetre;

namespace {

const QString selectionCrea = QString::fromUtf8("Sélectionner le fichier contenant les 'Create'");
const QString selectionInserts = QString::fromUtf8("Sélectionner le script contenant les 'insert'");

// Une autre table, sans INSERT : son ouverture demande un script d'insertions. Adoptée à tort,
// elle laisserait la mise à jour des commandes sans champ.
const QByteArray scriptAutreTable = "CREATE TABLE Autre (x DATE);\n";

// États de départ, chacun atteint par ses actions ; les réglages changés le sont avant.
void EtatsDeDepart() {
  QTest::addColumn<QStringList>("depart");
  QTest::newRow("départ") << QStringList{};
  QTest::newRow("script lu") << QStringList{"opd:commandes.sql", "clic:btSelectCrea"};
  QTest::newRow("champs choisis, réglages changés")
      << QStringList{"clic:rdJma", "clic:chkHorodatage", "opd:commandes.sql", "clic:btSelectCrea", "champ:1"};
  QTest::newRow("sortie nommée, nombre tapé") << BancFenetre::Prete({"clic:rdMoins", "nombre:12"});
  QTest::newRow("mise à jour faite") << BancFenetre::Prete({"nombre:1", "clic:btMajDate"});
  QTest::newRow("deux scripts lus") << QStringList{"opd:creationSeule.sql", "opd:inserts.sql", "clic:btSelectCrea"};
  QTest::newRow("script sans date") << QStringList{"opd:sansDate.sql", "clic:btSelectCrea"};
}

// Rien de ce qui fait l'état n'est relu : les scripts disparus, une relecture échouerait.
void EffacerScripts(const BancFenetre& banc) {
  for (const QString& nom : QDir(banc.dossier.path()).entryList(QDir::Files)) QFile::remove(banc.Chemin(nom));
}

}  // namespace

class TestAbandons : public QObject {
  Q_OBJECT

 private slots:
  void abandonScriptCreation_data() { EtatsDeDepart(); }

  void abandonScriptCreation() {
    QFETCH(QStringList, depart);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.EcrireScripts();
    QVERIFY(banc.Jouer(depart));
    const QStringList avant = banc.Photo();
    const qsizetype nbBoites = banc.boites.size();
    EffacerScripts(banc);

    QString etatSousDialogue;
    banc.opd->pendantDialogue = [&] { etatSousDialogue = banc.Etat(); };
    QVERIFY(banc.Jouer({"opd:-", "clic:btSelectCrea"}));

    QCOMPARE(etatSousDialogue, selectionCrea);
    QCOMPARE(banc.Photo(), avant);
    QCOMPARE(banc.boites.size(), nbBoites);
    QVERIFY(banc.DialoguesJoues());
  }

  void abandonScriptInserts_data() { EtatsDeDepart(); }

  // Comme avant le clic, comme un abandon du premier dialogue : le script lu, les listes, les
  // champs choisis, la sortie nommée, la ligne d'état.
  void abandonScriptInserts() {
    QFETCH(QStringList, depart);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.EcrireScripts();
    QVERIFY(banc.Jouer(depart));
    const QStringList avant = banc.Photo();
    const QString sortieAvant = banc.svd->nomFichier();

    QStringList etatsSousDialogue;
    banc.opd->pendantDialogue = [&] { etatsSousDialogue << banc.Etat(); };
    QVERIFY(banc.Jouer({"opd:creationSeule.sql", "opd:-", "clic:btSelectCrea"}));

    // Le second dialogue s'ouvre sur les champs du script de création.
    QCOMPARE(etatsSousDialogue, (QStringList{selectionCrea, selectionInserts}));
    QCOMPARE(banc.Photo(), avant);
    QCOMPARE(banc.svd->nomFichier(), sortieAvant);
    QVERIFY(banc.boites.isEmpty());
    QVERIFY(banc.DialoguesJoues());

    // Le script d'avant est toujours celui que la mise à jour recopie.
    if (banc.Visible("btMajDate")) {
      QFile::remove(banc.svd->nomFichier());
      QVERIFY(banc.Jouer({"clic:btMajDate"}));
      QVERIFY(BancFenetre::Lire(banc.svd->nomFichier())
                  .startsWith("CREATE TABLE Commande (id INTEGER, dateCde DATE, "
                              "montant"));
    }

    // L'ouverture se refait ensuite normalement.
    QVERIFY(banc.Jouer({"opd:commandes.sql", "clic:btSelectCrea"}));
    QCOMPARE(banc.Entrees("lesCh"), (QStringList{"Commande.dateCde", "Commande.livraison"}));
    QCOMPARE(banc.Etat(), QStringLiteral("Fin d'analyse des dates"));
  }

  // Un script qui ne se lit pas : la boîte d'erreur donne l'échec et le script, puis tout est
  // comme avant le clic, le catalogue du moteur compris.
  void echecOuverture_data() {
    QTest::addColumn<QStringList>("depart");
    QTest::addColumn<QStringList>("ouverture");
    QTest::addColumn<QString>("fautif");
    QTest::addColumn<QString>("message");  // vide : celui du système, quel qu'il soit

    const struct {
      const char* nom;
      QStringList depart;
    } departs[] = {{"au départ", {}},
                   {"après une mise à jour",
                    BancFenetre::Prete({"ctrl:1", "svd:-", "clic:btFicSortie", "nombre:1", "clic:btMajDate"})}};
    const struct {
      const char* nom;
      QStringList ouverture;
      const char* fautif;
      const char* message;
    } ouvertures[] = {
        {"script de création introuvable", {"opd:absent.sql"}, "absent.sql", "Fichier introuvable."},
        {"script d'insertions introuvable", {"opd:autre.sql", "opd:absent.sql"}, "absent.sql", "Fichier introuvable."},
        {"script d'insertions dans un dossier absent",
         {"opd:autre.sql", "opd:absent/inserts.sql"},
         "absent/inserts.sql",
         "Nom de fichier incorrect."},
        {"script compressé abîmé", {"opd:abime.sql.gz"}, "abime.sql.gz", ""},
        {"dossier au lieu d'un script", {"opd:dossier"}, "dossier", ""},
    };
    for (const auto& depart : departs)
      for (const auto& ouverture : ouvertures)
        QTest::addRow("%s, %s", ouverture.nom, depart.nom)
            << depart.depart << ouverture.ouverture << QString::fromLatin1(ouverture.fautif)
            << QString::fromUtf8(ouverture.message);
  }

  void echecOuverture() {
    QFETCH(QStringList, depart);
    QFETCH(QStringList, ouverture);
    QFETCH(QString, fautif);
    QFETCH(QString, message);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.EcrireScripts();
    banc.Ecrire(QStringLiteral("autre.sql"), scriptAutreTable);
    // L'en-tête de gzip, puis des octets qui n'en sont pas.
    banc.Ecrire(QStringLiteral("abime.sql.gz"),
                QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + QByteArray(64, '\xff'));
    QVERIFY(QDir(banc.dossier.path()).mkdir(QStringLiteral("dossier")));
    QVERIFY(banc.Jouer(depart));
    const QStringList avant = banc.Photo();
    const bool majOfferte = banc.Visible("btMajDate");

    QVERIFY(banc.Jouer(ouverture + QStringList{"clic:btSelectCrea"}));

    QCOMPARE(banc.boites.size(), 1);
    const BoiteMessage::Affichage& boite = banc.boites.first();
    QCOMPARE(boite.genre, BoiteMessage::Genre::erreur);
    if (!message.isEmpty()) QCOMPARE(boite.texte, message);
    QVERIFY(!boite.texte.isEmpty());
    QCOMPARE(boite.informatif, QDir::toNativeSeparators(banc.Chemin(fautif)));
    QCOMPARE(banc.Photo(), avant);
    QVERIFY(banc.DialoguesJoues());

    // Le moteur a gardé le script d'avant : la mise à jour refaite décale les mêmes champs, dans
    // le même script.
    if (majOfferte) {
      QFile::remove(banc.Chemin(QStringLiteral("sortie.txt")));
      QVERIFY(banc.Jouer({"clic:btMajDate"}));
      QCOMPARE(BancFenetre::Lire(banc.Chemin(QStringLiteral("sortie.txt"))),
               QByteArray("CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison "
                          "DATETIME);\r\n"
                          "INSERT INTO Commande VALUES (1, '2004-02-01', 12.5, '2004-02-16');\r\n"
                          "insert into Commande (livraison, id) values ('2004-03-02',\r\n"
                          "2);\r\n"));
      QCOMPARE(banc.boites.size(), 1);
    }
  }
};

QTEST_MAIN(TestAbandons)
#include "test_abandons.moc"
