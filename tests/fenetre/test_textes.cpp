// Textes venus du moteur : décodage des noms du script, ligne d'intervalle au format du poste.
#include <QTest>
#include <chrono>

#include "interface/ConversionTexte.h"
#include "interface/TexteIntervalle.h"

using namespace std::chrono;

namespace {

// Checks how engine bytes, file paths and date intervals become text for the window. Slots ending
// in _data fill the table whose rows the slot of the same name fetches one by one, with the
// expected result in the "texte" column. No application object is created, so each interval test
// passes its locale explicitly instead of relying on the machine's settings.
morvelle::Intervalle Du(year_month_day debut, year_month_day fin) { return {debut, fin}; }

}  // namespace

class TestTextes : public QObject {
  Q_OBJECT

 private slots:
  void decoderOctets_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("texte");
    QTest::newRow("ASCII") << QByteArray("Commande.dateCde") << QStringLiteral("Commande.dateCde");
    QTest::newRow("UTF-8") << QByteArray("Employ\xc3\xa9.n\xc3\xa9le") << QString::fromUtf8("Employé.néle");
    // Here 0xE9 would start a three-byte UTF-8 sequence, but the next byte is a plain dot, so the
    // name is invalid as UTF-8 and is read as Latin-1.
    QTest::newRow("Latin-1 : é seul") << QByteArray("Employ\xe9.date") << QString::fromUtf8("Employé.date");
    // Un seul octet fautif suffit : tout le nom est lu en Latin-1, rien n'est remplacé par « ? ».
    QTest::newRow("UTF-8 puis octet isolé") << QByteArray("\xc3\xa9t\xe9") << QString::fromUtf8("Ã©té");
    // 0xC3 announces a second byte that never comes; the fallback then shows it as Ã instead of
    // dropping it.
    QTest::newRow("UTF-8 coupé en fin") << QByteArray("date\xc3") << QString::fromUtf8("dateÃ");
    QTest::newRow("vide") << QByteArray() << QString();
  }

  void decoderOctets() {
    QFETCH(QByteArray, octets);
    QTEST(morvelle::DecoderOctets(std::string_view(octets.constData(), static_cast<std::size_t>(octets.size()))),
          "texte");
  }

  void cheminFichier() {
    const QString nom = QString::fromUtf8("/dossier/données été.sql");
    // The path must hold the same bytes Qt itself would use to open the file, accents included.
    QCOMPARE(morvelle::CheminFichier(nom).string(), QFile::encodeName(nom).toStdString());
  }

  void texteIntervalle_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("releve");
    QTest::addColumn<QString>("texte");
    const QLocale france(QLocale::French, QLocale::France);
    QTest::newRow("français") << france << true << "31/01/2004  -  01/03/2004";
    QTest::newRow("poste sans langue : jj/mm/aaaa") << QLocale::c() << true << "31/01/2004  -  01/03/2004";
    // Le format court du poste, l'année sur quatre chiffres : 1930 et 2030 ne se confondent pas.
    QTest::newRow("allemand : format court du poste")
        << QLocale(QLocale::German, QLocale::Germany) << true << "31.01.2004  -  01.03.2004";
    QTest::newRow("américain : mois d'abord")
        << QLocale(QLocale::English, QLocale::UnitedStates) << true << "1/31/2004  -  3/1/2004";
    QTest::newRow("aucune date relevée") << france << false << "  -----------------";
  }

  void texteIntervalle() {
    QFETCH(QLocale, locale);
    QFETCH(bool, releve);
    std::optional<morvelle::Intervalle> intervalle;
    // For the row without dates the optional stays empty, which must give the dashes.
    if (releve) intervalle = Du(2004y / January / 31, 2004y / March / 1);
    QTEST(morvelle::TexteIntervalle(intervalle, locale), "texte");
  }

  // Les années loin de 1900 à 2100 s'écrivent aussi, sur quatre chiffres au moins.
  void anneesLointaines() {
    const QLocale france(QLocale::French, QLocale::France);
    QCOMPARE(morvelle::TexteIntervalle(Du(1850y / June / 1, 9999y / December / 31), france),
             QStringLiteral("01/06/1850  -  31/12/9999"));
    // Year 4 is padded to 0004, and an interval of a single day still shows both bounds.
    QCOMPARE(morvelle::TexteIntervalle(Du(year(4) / May / 7, year(4) / May / 7), QLocale::c()),
             QStringLiteral("07/05/0004  -  07/05/0004"));
  }
};

QTEST_APPLESS_MAIN(TestTextes)
#include "test_textes.moc"
