// Fenêtre qui ne montre rien : pour les mesures et le fuzzing, où seul le moteur compte.
#pragma once

#include <set>
#include <string>

#include "analyse/InterfaceFenetre.h"
#include "insertions/ParamDates.h"

namespace morvelle {

class FenetreMuette : public InterfaceFenetre {
 public:
  void AfficherEtat(std::string_view) override {}
  void AfficherLigne(long) override {}
  void AvancerLecture(std::uint64_t, std::uint64_t) override {}
  void ViderChamps() override {}
  void AjouterChamp(std::string_view) override {}
  bool ChampSelectionne(std::size_t) const override { return tous; }
  void ViderIntervalles() override {}
  void AjouterIntervalle(const std::optional<Intervalle>&) override {}
  ParamDates LireParamDates() const override { return param; }
  std::string TexteNombre() const override { return nombre; }
  void FixerTexteNombre(std::string_view texte) override { nombre = texte; }

  bool tous = true;
  ParamDates param;
  std::string nombre = "1";
};

}  // namespace morvelle
