// Avancement pendant une passe : affichage à cadence bornée, part lue dans la barre, dernier
// numéro de ligne montré à la fin.
#include <QApplication>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>

#include "interface/SuiviProgression.h"

using morvelle::SuiviProgression;

class TestProgression : public QObject {
  Q_OBJECT

 private:
  // L'horloge du banc n'avance que quand le test le dit : la cadence se vérifie sans dépendre
  // de la vitesse de la machine.
  struct Banc {
    Banc() {
      barreEtat.addPermanentWidget(barre);
      barreEtat.show();
    }
    qint64 temps = 0;
    QStatusBar barreEtat;
    QProgressBar* barre = new QProgressBar;
    SuiviProgression suivi{&barreEtat, barre, [this] { return temps; }};
  };

 private slots:
  // Un bloc par milliseconde d'horloge pendant une demi-seconde : un affichage par intervalle
  // seulement, et la barre montre la part lue.
  void cadenceBornee() {
    Banc banc;
    int nbAffichages = 0;
    connect(&banc.barreEtat, &QStatusBar::messageChanged, this, [&] { ++nbAffichages; });

    banc.suivi.Commencer();
    constexpr long nbBlocs = 500;
    constexpr long nbLignes = nbBlocs * 40;
    int valeurVue = -1;
    for (long bloc = 1; bloc <= nbBlocs; ++bloc) {
      ++banc.temps;
      banc.suivi.Noter(bloc * 40, 500, 1000);
      if (banc.barre->isVisible()) valeurVue = banc.barre->value();
    }

    const qint64 nbIntervalles = banc.temps / SuiviProgression::msEntreAffichages;
    QVERIFY2(nbAffichages >= nbIntervalles - 1 && nbAffichages <= nbIntervalles,
             qPrintable(QString::number(nbAffichages)));
    QCOMPARE(valeurVue, banc.barre->maximum() / 2);
    QVERIFY(banc.barreEtat.currentMessage().startsWith(QStringLiteral("Traitement ligne ")));

    banc.suivi.Terminer();
    // La moitié lue en une demi-seconde : trop tôt pour estimer le temps qui reste.
    QCOMPARE(banc.barreEtat.currentMessage(), QString::fromUtf8("Traitement ligne %1 — 50 %").arg(nbLignes));
    QVERIFY(!banc.barre->isVisible());
  }

  // Le temps qui reste, d'après ce qui est lu depuis le début de la passe ; pas de part ni de
  // temps pour un tube, dont la taille n'est pas connue.
  void tempsRestant_data() {
    QTest::addColumn<qint64>("ecoule");
    QTest::addColumn<quint64>("lus");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<QString>("texte");
    QTest::newRow("un quart en 4 s") << qint64(4000) << quint64(250) << quint64(1000)
                                     << QString::fromUtf8("Traitement ligne 9 — 25 % — reste 12 s");
    QTest::newRow("trop tôt pour estimer")
        << qint64(900) << quint64(500) << quint64(1000) << QString::fromUtf8("Traitement ligne 9 — 50 %");
    QTest::newRow("un centième en 2 min") << qint64(120000) << quint64(10) << quint64(1000)
                                          << QString::fromUtf8("Traitement ligne 9 — 1 % — reste 3 h 18 min");
    QTest::newRow("un tube") << qint64(4000) << quint64(250) << quint64(0) << QString::fromUtf8("Traitement ligne 9");
  }

  void tempsRestant() {
    QFETCH(qint64, ecoule);
    QFETCH(quint64, lus);
    QFETCH(quint64, total);
    Banc banc;
    banc.suivi.Commencer();
    banc.temps = ecoule;
    banc.suivi.Noter(9, lus, total);
    QTEST(banc.barreEtat.currentMessage(), "texte");
  }

  // Un texte posé après la dernière ligne reste : Terminer ne le remplace pas.
  void texteApresLaDerniereLigne() {
    Banc banc;
    banc.suivi.Commencer();
    banc.suivi.Noter(12, 100, 1000);
    banc.barreEtat.showMessage(QStringLiteral("Fin d'analyse des dates"));
    banc.suivi.NoterTexte();
    banc.suivi.Terminer();
    QCOMPARE(banc.barreEtat.currentMessage(), QStringLiteral("Fin d'analyse des dates"));
  }

  // Un parcours court ne montre ni texte intermédiaire ni barre : seule la dernière ligne.
  void parcoursCourt() {
    Banc banc;
    banc.suivi.Commencer();
    for (long ligne = 1; ligne <= 3; ++ligne) banc.suivi.Noter(ligne, static_cast<std::uint64_t>(ligne) * 10, 30);
    QCOMPARE(banc.barreEtat.currentMessage(), QString());
    banc.suivi.Terminer();
    QCOMPARE(banc.barreEtat.currentMessage(), QString::fromUtf8("Traitement ligne 3 — 100 %"));
    QVERIFY(!banc.barre->isVisible());
  }
};

QTEST_MAIN(TestProgression)
#include "test_progression.moc"
