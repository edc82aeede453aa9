// L'aperçu de la liste des intervalles : en face de chaque champ choisi, l'intervalle que la mise
// à jour donnera, exactement celui que relève ensuite la lecture du script écrit, en jours, mois
// ou années, dans les deux sens, le jour de la semaine conservé ou non. Un champ non choisi garde
// le sien.
#include <QPainter>
#include <QTest>

#include "BancFenetre.h"

using morvelle::test::BancFenetre;

namespace {

// Deux champs aux dates difficiles : fins de mois, 29 février, tous les jours de la semaine.
QByteArray Script() {
  QByteArray script = "CREATE TABLE T (id INTEGER, a DATE, b DATE);\n";
  const char* dates[] = {"2004-01-28", "2004-01-29", "2004-01-30", "2004-01-31", "2004-02-29", "2005-01-28",
                         "2005-01-31", "2011-03-31", "1999-12-31", "2000-02-29", "2003-05-25", "2003-05-26"};
  for (int id = 0; id < 12; ++id)
    script +=
        "INSERT INTO T VALUES (" + QByteArray::number(id) + ", '" + dates[id] + "', '" + dates[(id + 5) % 12] + "');\n";
  return script;
}

// La partie après « → » d'une ligne de l'aperçu, ou la ligne entière sans aperçu.
QString Apres(const QString& ligne) {
  const qsizetype fleche = ligne.indexOf(QString::fromUtf8(" → "));
  return fleche < 0 ? ligne : ligne.mid(fleche + 3);
}

QString Avant(const QString& ligne) { return ligne.section(QString::fromUtf8(" → "), 0, 0); }

}  // namespace

class TestApercu : public QObject {
  Q_OBJECT

 private slots:
  void egalAuScriptEcrit_data() {
    QTest::addColumn<QStringList>("reglages");
    QTest::newRow("+45 jours") << QStringList{"nombre:45"};
    QTest::newRow("-45 jours") << QStringList{"clic:rdMoins", "nombre:45"};
    QTest::newRow("+1 mois") << QStringList{"clic:rdMois", "nombre:1"};
    QTest::newRow("-13 mois") << QStringList{"clic:rdMoins", "clic:rdMois", "nombre:13"};
    QTest::newRow("+1 an") << QStringList{"clic:rdAn", "nombre:1"};
    QTest::newRow("-3 ans") << QStringList{"clic:rdMoins", "clic:rdAn", "nombre:3"};
    QTest::newRow("+10 jours, jour conservé") << QStringList{"clic:chkConserve", "nombre:10"};
    QTest::newRow("+1 mois, jour conservé") << QStringList{"clic:chkConserve", "clic:rdMois", "nombre:1"};
    QTest::newRow("-1 mois, jour conservé")
        << QStringList{"clic:chkConserve", "clic:rdMoins", "clic:rdMois", "nombre:1"};
    QTest::newRow("+1 an, jour conservé") << QStringList{"clic:chkConserve", "clic:rdAn", "nombre:1"};
    QTest::newRow("-2 ans, jour conservé") << QStringList{"clic:chkConserve", "clic:rdMoins", "clic:rdAn", "nombre:2"};
  }

  void egalAuScriptEcrit() {
    QFETCH(QStringList, reglages);
    const morvelle::test::LocaleFrancaise francais;
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.Ecrire(QStringLiteral("t.sql"), Script());
    QVERIFY(banc.Jouer(QStringList{"opd:t.sql", "clic:btSelectCrea", "champ:0", "svd:sortie.sql", "clic:btFicSortie"} +
                       reglages));
    const QStringList apercu = banc.Entrees("lesDt");
    QCOMPARE(apercu.size(), 2);
    QVERIFY2(apercu[0].contains(QString::fromUtf8(" → ")), qPrintable(apercu[0]));
    QVERIFY2(!apercu[1].contains(QString::fromUtf8(" → ")), qPrintable(apercu[1]));
    QVERIFY(banc.Cliquer("btMajDate"));

    // Le script écrit, relu : ses intervalles sont ceux que l'aperçu annonçait.
    QVERIFY(banc.Jouer({"opd:sortie.sql", "clic:btSelectCrea"}));
    const QStringList relus = banc.Entrees("lesDt");
    QCOMPARE(relus.size(), 2);
    QCOMPARE(Avant(relus[0]), Apres(apercu[0]));
    QCOMPARE(Avant(relus[1]), apercu[1]);
    QVERIFY(banc.DialoguesJoues());
  }

  // L'aperçu suit les réglages et le choix des champs, sans relire le script.
  void suitLesReglages() {
    const morvelle::test::LocaleFrancaise francais;
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.EcrireScripts();
    QVERIFY(banc.Jouer(BancFenetre::Prete()));
    const QString dateCde = QStringLiteral("31/01/2004  -  31/01/2004");
    QCOMPARE(banc.Entrees("lesDt").first(), dateCde + QString::fromUtf8(" → ") + dateCde);
    QVERIFY(banc.Jouer({"clic:rdMois", "nombre:1"}));
    QCOMPARE(banc.Entrees("lesDt").first(), dateCde + QString::fromUtf8(" → 29/02/2004  -  29/02/2004"));
    QVERIFY(banc.Jouer({"clic:rdMoins"}));
    QCOMPARE(banc.Entrees("lesDt").first(), dateCde + QString::fromUtf8(" → 31/12/2003  -  31/12/2003"));
    QVERIFY(banc.Jouer({"clic:chkConserve"}));
    // Le 31 décembre 2003 est un mercredi : avancé au samedi suivant.
    QCOMPARE(banc.Entrees("lesDt").first(), dateCde + QString::fromUtf8(" → 03/01/2004  -  03/01/2004"));
    QVERIFY(banc.Jouer({"ctrl:0", "ctrl:1"}));
    QCOMPARE(banc.Entrees("lesDt"),
             (QStringList{dateCde, QString::fromUtf8("15/02/2004  -  01/03/2004 → 18/01/2004  -  02/02/2004")}));
  }

  // La liste garde sa largeur : la partie « → … » se dessine entière, dans la couleur d'accent,
  // et la bulle donne la ligne entière.
  void dessinDeLApercu() {
    const morvelle::test::LocaleFrancaise francais;
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.EcrireScripts();
    QVERIFY(banc.Jouer(BancFenetre::Prete({"clic:rdMois", "nombre:1"})));
    auto* lesDt = banc.Trouver<QListWidget>("lesDt");
    QCOMPARE(lesDt->width(), 145);
    QCOMPARE(lesDt->item(0)->toolTip(), lesDt->item(0)->text());
    QCOMPARE(lesDt->item(1)->toolTip(), QString());
    const QImage image = lesDt->viewport()->grab().toImage();
    const QColor accent = lesDt->palette().color(QPalette::Active, QPalette::Highlight);
    const QRect ligne = lesDt->visualItemRect(lesDt->item(0));
    int nbAccent = 0;
    for (int x = ligne.left(); x <= ligne.right(); ++x)
      for (int y = ligne.top(); y <= ligne.bottom(); ++y) {
        const QColor c = image.pixelColor(x * image.width() / lesDt->viewport()->width(),
                                          y * image.height() / lesDt->viewport()->height());
        nbAccent += qAbs(c.hue() - accent.hue()) <= 10 && c.saturation() > 60;
      }
    QVERIFY2(nbAccent > 20, qPrintable(QString::number(nbAccent)));
  }
};

QTEST_MAIN(TestApercu)
#include "test_apercu.moc"
