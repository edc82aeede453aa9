// « Jusqu'à aujourd'hui… » : le dialogue propose aujourd'hui, et la date choisie remplit le sens,
// le nombre et l'unité (jours) du décalage qui y amène la plus récente date des champs choisis ;
// avec « Conserver le jour de la semaine », en semaines entières, sans la dépasser.
#include <QAbstractButton>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "BancFenetre.h"

using morvelle::DialogueJusqua;
using morvelle::test::BancFenetre;

namespace {

// T.a : du 25 décembre 2012 au jeudi 31 janvier 2013 ; T.b : le 1er juin 2020 ; T.c : aucune date.
const QByteArray script =
    "CREATE TABLE T (a DATE, b DATE, c DATE);\n"
    "INSERT INTO T VALUES ('2012-12-25', '2020-06-01', NULL), ('2013-01-31', NULL, NULL);\n";

QStringList Ouvert(const QStringList& choix) {
  return QStringList{"opd:t.sql", "clic:btSelectCrea"} + choix + QStringList{"svd:sortie.sql", "clic:btFicSortie"};
}

}  // namespace

class TestJusqua : public QObject {
  Q_OBJECT

 private slots:
  void remplitLeDecalage_data() {
    QTest::addColumn<QStringList>("actions");  // après le script lu et ses champs choisis
    QTest::addColumn<QStringList>("choix");
    QTest::addColumn<QString>("cible");
    QTest::addColumn<QString>("signe");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("apres");  // aperçu en face de T.a
    const QStringList a{"champ:0"};
    QTest::newRow("jours vers l'avenir") << QStringList{} << a << "2024-12-01"
                                         << "rdPlus"
                                         << "4322" << QString::fromUtf8(" → 25/10/2024  -  01/12/2024");
    QTest::newRow("semaines entières : le jeudi qui précède")
        << QStringList{"clic:chkConserve"} << a << "2024-12-01"
        << "rdPlus"
        << "4319" << QString::fromUtf8(" → 22/10/2024  -  28/11/2024");
    QTest::newRow("vers le passé, depuis un décalage en mois")
        << QStringList{"clic:rdMois", "clic:rdPlus", "nombre:3"} << a << "2010-01-01"
        << "rdMoins"
        << "1126" << QString::fromUtf8(" → 25/11/2009  -  01/01/2010");
    QTest::newRow("deux champs : la plus récente des deux")
        << QStringList{} << QStringList{"champ:0", "ctrl:1"} << "2024-12-01"
        << "rdPlus"
        << "1644" << QString::fromUtf8(" → 26/06/2017  -  02/08/2017");
    QTest::newRow("déjà à la date") << QStringList{"clic:rdMoins", "nombre:12"} << a << "2013-01-31"
                                    << "rdPlus"
                                    << "0" << QString::fromUtf8(" → 25/12/2012  -  31/01/2013");
  }

  void remplitLeDecalage() {
    QFETCH(QStringList, actions);
    QFETCH(QStringList, choix);
    QFETCH(QString, cible);
    const morvelle::test::LocaleFrancaise francais;
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.Ecrire(QStringLiteral("t.sql"), script);
    QVERIFY(banc.Jouer(Ouvert(choix) + actions + QStringList{"jusqua:" + cible, "clic:btJusqua"}));

    QCOMPARE(banc.demandesJusqua.size(), 1);
    QCOMPARE(banc.demandesJusqua.first().proposee, QDate::currentDate());
    QCOMPARE(banc.demandesJusqua.first().plusRecente, choix.size() == 1 ? QDate(2013, 1, 31) : QDate(2020, 6, 1));
    QFETCH(QString, signe);
    QVERIFY(banc.Trouver<QRadioButton>(signe.toLatin1().constData())->isChecked());
    QVERIFY(banc.Trouver<QRadioButton>("rdJour")->isChecked());
    QTEST(banc.Trouver<QLineEdit>("edNombre")->text(), "nombre");
    QFETCH(QString, apres);
    QCOMPARE(banc.Entrees("lesDt").first(), QStringLiteral("25/12/2012  -  31/01/2013") + apres);
    QVERIFY(banc.DialoguesJoues());

    // La mise à jour écrit ce que l'aperçu annonçait.
    QVERIFY(banc.Cliquer("btMajDate"));
    const QByteArray ecrit = BancFenetre::Lire(banc.Chemin(QStringLiteral("sortie.sql")));
    const QString fin = apres.section(QStringLiteral("  -  "), 1);
    const QByteArray iso = QDate::fromString(fin, QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate).toLatin1();
    QVERIFY2(ecrit.contains("('" + iso + "', NULL, NULL)"), ecrit.constData());
  }

  // Abandonné, le dialogue ne change rien ; sans date relevée dans les champs choisis, le
  // bouton n'est pas offert.
  void abandonEtChampSansDate() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.Ecrire(QStringLiteral("t.sql"), script);
    QVERIFY(banc.Jouer(Ouvert({"champ:0"}) + QStringList{"clic:rdMois", "nombre:5"}));
    const QStringList avant = banc.Photo();
    QVERIFY(banc.Jouer({"jusqua:-", "clic:btJusqua"}));
    QCOMPARE(banc.Photo(), avant);
    QVERIFY(banc.Jouer({"champ:2", "svd:sortie.sql", "clic:btFicSortie"}));
    QVERIFY(banc.Visible("btJusqua"));
    QVERIFY(!banc.Trouver("btJusqua")->isEnabled());
    QVERIFY(banc.DialoguesJoues());
  }

  // Le vrai dialogue : une date, aujourd'hui d'abord, avec son calendrier, et le choix qu'il fait.
  void dialogue() {
    const DialogueJusqua::Demande demande{QDate::currentDate(), QDate(2013, 1, 31)};
    QWidget parent;
    auto dialogue = DialogueJusqua::Construire(demande, &parent);
    auto* date = dialogue->findChild<QDateEdit*>(QStringLiteral("edDate"));
    QVERIFY(date != nullptr);
    QCOMPARE(date->date(), QDate::currentDate());
    QVERIFY(date->calendarPopup());
    QVERIFY(date->displayFormat().contains(QStringLiteral("yyyy")));
    auto* choix = dialogue->findChild<QRadioButton*>(QStringLiteral("rdPlusRecente"));
    QVERIFY(choix != nullptr && choix->isChecked());
    QCOMPARE(choix->text(), QString::fromUtf8("la plus récente date des champs choisis devient cette date"));
  }
};

QTEST_MAIN(TestJusqua)
#include "test_jusqua.moc"
