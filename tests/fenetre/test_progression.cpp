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
    QCOMPARE(banc.barreEtat.currentMessage(), QStringLiteral("Traitement ligne %1").arg(nbLignes));
    QVERIFY(!banc.barre->isVisible());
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
    QCOMPARE(banc.barreEtat.currentMessage(), QStringLiteral("Traitement ligne 3"));
    QVERIFY(!banc.barre->isVisible());
  }
};

QTEST_MAIN(TestProgression)
#include "test_progression.moc"
