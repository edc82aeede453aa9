// Avancement d'une passe du moteur dans la ligne d'état (« Traitement ligne N — 43 % — reste
// 12 s ») : le moteur le signale à chaque bloc lu, la ligne d'état et la barre ne changent qu'une
// vingtaine de fois par seconde.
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
  // Retient l'avancement ; le montre quand le dernier affichage date assez.
  void Noter(long numLigne, std::uint64_t octetsLus, std::uint64_t octetsTotal);
  // Un texte d'état a remplacé celui de la ligne en cours.
  void NoterTexte() { ligneEnAttente_ = false; }
  // Montre le dernier numéro de ligne reçu s'il n'a pas été remplacé, puis cache la barre.
  void Terminer();

  long numLigne() const { return numLigne_; }

  static constexpr qint64 msEntreAffichages = 50;

 private:
  void Afficher();

  QStatusBar* barreEtat_;
  QProgressBar* barre_;
  Horloge horloge_;
  qint64 debut_ = 0;
  qint64 dernierAffichage_ = 0;
  long numLigne_ = 0;
  bool ligneEnAttente_ = false;
  std::uint64_t octetsLus_ = 0;
  std::uint64_t octetsTotal_ = 0;
};

}  // namespace morvelle
