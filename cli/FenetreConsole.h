// Réalisation console de l'interface du moteur : réglages venus des options, sélection venue
// de --champ/--tous, avancement sur la sortie d'erreur.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "analyse/InterfaceFenetre.h"
#include "insertions/ParamDates.h"

namespace morvelle {

class FenetreConsole : public InterfaceFenetre {
 public:
  // `progres` : l'avancement s'écrit sur `flux` pendant les parcours.
  FenetreConsole(ParamDates param, std::string nombre, bool progres, std::FILE* flux = stderr);
  ~FenetreConsole() override;  // termine la ligne d'avancement, même après un échec
  FenetreConsole(const FenetreConsole&) = delete;
  FenetreConsole& operator=(const FenetreConsole&) = delete;

  void AfficherEtat(std::string_view texte) override { etat_ = texte; }
  void AfficherLigne(long numLigne) override;
  void AvancerLecture(std::uint64_t octetsLus, std::uint64_t octetsTotal) override {
    octetsLus_ = octetsLus;
    octetsTotal_ = octetsTotal;
  }

  // Les listes ne se montrent pas : l'outil les relit dans le catalogue à la fin.
  void ViderChamps() override {}
  void AjouterChamp(std::string_view) override {}
  bool ChampSelectionne(std::size_t position) const override;
  void ViderIntervalles() override {}
  void AjouterIntervalle(const std::optional<Intervalle>&) override {}

  ParamDates LireParamDates() const override { return param_; }
  std::string TexteNombre() const override { return nombre_; }
  void FixerTexteNombre(std::string_view texte) override { nombre_ = texte; }

  void ChoisirTous() { tous_ = true; }
  void ChoisirChamps(std::vector<bool> selection) { selection_ = std::move(selection); }
  // Dernier état montré, puis fin de ligne ; sans effet quand rien n'a été affiché.
  void TerminerProgres();
  const std::string& etat() const { return etat_; }

 private:
  void EcrireProgres();

  ParamDates param_;
  std::string nombre_;
  bool progres_;
  std::FILE* flux_;
  std::string etat_;
  bool tous_ = false;
  std::vector<bool> selection_;

  long numLigne_ = 0;
  std::uint64_t octetsLus_ = 0;
  std::uint64_t octetsTotal_ = 0;
  // L'horloge ne se lit qu'une fois sur plusieurs milliers de lignes : le coût par ligne
  // reste celui d'un décompte.
  int avantHorloge_ = 1;
  std::chrono::steady_clock::time_point dernierAffichage_{};
  bool horlogeArmee_ = false;
};

}  // namespace morvelle
