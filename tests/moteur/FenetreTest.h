// Fenêtre de substitution pour les tests du moteur : garde tout ce que le moteur lui dit.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "analyse/InterfaceFenetre.h"
#include "insertions/ParamDates.h"

namespace morvelle::test {

// Plays both sides of the window in memory. What it is told is appended to public lists or kept as
// the latest value, for the test to read afterwards; what it is asked for comes from selection,
// param and nombre, which the test may set beforehand.
class FenetreTest : public InterfaceFenetre {
 public:
  void AfficherEtat(std::string_view texte) override {
    etat = texte;
    etats.emplace_back(texte);
  }
  void AfficherLigne(long numLigne) override {
    // Shares etat with AfficherEtat, so etat holds whichever message came last, while etats never
    // receives the line messages.
    etat = "Traitement ligne " + std::to_string(numLigne);
    lignes.push_back(numLigne);
  }
  void AvancerLecture(std::uint64_t lus, std::uint64_t total) override {
    octetsLus = lus;
    octetsTotal = total;
  }
  void ViderChamps() override { champs.clear(); }
  void AjouterChamp(std::string_view entree) override { champs.emplace_back(entree); }
  // Positions are looked up as the test gave them: ViderChamps leaves selection untouched, and a
  // position beyond champs is not rejected.
  bool ChampSelectionne(std::size_t position) const override { return selection.count(position) != 0; }
  void ViderIntervalles() override { intervalles.clear(); }
  void AjouterIntervalle(const std::optional<Intervalle>& i) override { intervalles.push_back(i); }
  ParamDates LireParamDates() const override { return param; }
  std::string TexteNombre() const override { return nombre; }
  void FixerTexteNombre(std::string_view texte) override { nombre = texte; }

  std::string etat;
  std::vector<std::string> etats;
  std::vector<long> lignes;
  std::uint64_t octetsLus = 0, octetsTotal = 0;
  std::vector<std::string> champs;
  std::set<std::size_t> selection;
  std::vector<std::optional<Intervalle>> intervalles;
  ParamDates param;
  std::string nombre = "0";
};

}  // namespace morvelle::test
