// Avancement d'une analyse ou d'un parcours sans second fil : le moteur signale chaque ligne,
// la fenêtre ne se redessine qu'une vingtaine de fois par seconde.
#pragma once

#include <QtGlobal>
#include <cstdint>
#include <functional>

class QProgressBar;
class QStatusBar;

namespace morvelle {

class SuiviProgression {
 public:
  // Millisecondes d'une horloge monotone ; les tests en donnent une qu'ils avancent eux-mêmes.
  using Horloge = std::function<qint64()>;

  // Sans horloge donnée, celle du système.
  SuiviProgression(QStatusBar* barreEtat, QProgressBar* barre, Horloge horloge = {});

  void Commencer();
  // Montre le dernier numéro de ligne reçu s'il n'a pas été remplacé, puis cache la barre ;
  // aussi après un échec, pour que la ligne d'état dise où le parcours s'est arrêté.
  void Terminer();

  void NoterLigne(long numLigne) {
    numLigne_ = numLigne;
    ligneEnAttente_ = true;
    Compter();
  }
  void NoterLecture(std::uint64_t octetsLus, std::uint64_t octetsTotal) {
    octetsLus_ = octetsLus;
    octetsTotal_ = octetsTotal;
    Compter();
  }
  // Un texte d'état a remplacé celui de la ligne en cours.
  void NoterTexte() { ligneEnAttente_ = false; }

  long numLigne() const { return numLigne_; }

  static constexpr int nbAppelsParControle = 256;
  static constexpr qint64 msEntreAffichages = 50;

 private:
  void Compter() {
    if (++nbAppels_ >= nbAppelsParControle) Controler();
  }
  void Controler();
  void Afficher();

  QStatusBar* barreEtat_;
  QProgressBar* barre_;
  Horloge horloge_;
  qint64 dernierAffichage_ = 0;
  int nbAppels_ = 0;
  long numLigne_ = 0;
  bool ligneEnAttente_ = false;
  std::uint64_t octetsLus_ = 0;
  std::uint64_t octetsTotal_ = 0;
};

}  // namespace morvelle
