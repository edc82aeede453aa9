// Seul passage du moteur vers ce qui l'affiche : la fenêtre Qt, l'outil en ligne de commande et
// les tests en donnent chacun une réalisation, et pilotent ainsi exactement le même code.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvelle {

struct ParamDates;  // insertions/ParamDates.h

struct Intervalle {
  std::chrono::year_month_day debut;
  std::chrono::year_month_day fin;
};

class InterfaceFenetre {
 public:
  virtual ~InterfaceFenetre() = default;

  // Ligne d'état. Les textes passés sont en UTF-8.
  virtual void AfficherEtat(std::string_view texte) = 0;
  // Appelé pour chaque ligne lue par un parcours des insertions : l'état devient
  // « Traitement ligne N » (voir TexteTraitementLigne). Appelé très souvent : la réalisation
  // choisit quand elle affiche vraiment, mais doit garder le dernier numéro reçu.
  virtual void AfficherLigne(long numLigne) = 0;
  // Avancement de la lecture, pour une barre de progression ; même fréquence que ci-dessus.
  virtual void AvancerLecture(std::uint64_t octetsLus, std::uint64_t octetsTotal) = 0;

  // Liste des champs (lesCh). Les entrées sont les octets du script (« Table.colonne »).
  virtual void ViderChamps() = 0;
  virtual void AjouterChamp(std::string_view entree) = 0;
  virtual bool ChampSelectionne(std::size_t position) const = 0;

  // Liste des intervalles (lesDt) : une entrée par champ, vide quand aucune date n'a été relevée.
  // Le format de date court est l'affaire de la réalisation.
  virtual void ViderIntervalles() = 0;
  virtual void AjouterIntervalle(const std::optional<Intervalle>& intervalle) = 0;

  // Réglages de format et de décalage, lus au moment où le parcours en a besoin.
  virtual ParamDates LireParamDates() const = 0;
  // Texte de la zone du nombre (edNombre).
  virtual std::string TexteNombre() const = 0;
  virtual void FixerTexteNombre(std::string_view texte) = 0;
};

}  // namespace morvelle
