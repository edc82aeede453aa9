// Ce que partagent les cibles de fuzzing : réglages tirés des premiers octets de l'entrée,
// parcours en mémoire (aucun fichier n'est écrit) et arrêt net sur un invariant rompu.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "moteur/dates/Calendrier.h"
#include "moteur/dates/ReglagesDates.h"
#include "moteur/fichiers/SortieScript.h"
#include "moteur/fichiers/SourceScript.h"
#include "moteur/passes/Observateur.h"
#include "moteur/passes/Parcours.h"
#include "moteur/sql/Catalogue.h"
#include "moteur/sql/LecteurScript.h"
#include "moteur/sql/RapportPasse.h"
#include "moteur/sql/Selection.h"

namespace morvelle::fuzz {

// Un invariant rompu : libFuzzer garde l'entrée, le rejeu du corpus échoue.
[[noreturn]] inline void Violation(const std::string& invariant) {
  std::fprintf(stderr, "Invariant rompu : %s\n", invariant.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Verifier(bool condition, const std::string& invariant) {
  if (!condition) Violation(invariant);
}

// Entrée découpée : quelques octets de réglages, puis le texte.
class Entree {
 public:
  Entree(const std::uint8_t* donnees, std::size_t taille) : octets_(reinterpret_cast<const char*>(donnees), taille) {}
  // Octet de réglage `k` (0 au-delà de la fin : une entrée courte reste utilisable).
  std::uint8_t Octet(std::size_t k) const { return k < octets_.size() ? static_cast<std::uint8_t>(octets_[k]) : 0; }
  std::string_view Reste(std::size_t entete) const {
    return entete < octets_.size() ? octets_.substr(entete) : std::string_view{};
  }

 private:
  std::string_view octets_;
};

// Nombre d'unités : surtout de petits décalages, parfois les bornes du calendrier et du type.
inline std::int64_t NombreDepuis(std::uint8_t octet) {
  constexpr std::int64_t grands[] = {366, 1000, 146097, 3652058, 3652059, 9999, 120000, 2147483647};
  return octet < 248 ? octet : grands[octet - 248];
}

// Octet de drapeaux : ordre, millésime, signe, unité, jour de la semaine.
inline ReglagesDates ReglagesDepuis(std::uint8_t drapeaux, std::int64_t nombre) {
  ReglagesDates r;
  r.ordreAmj = (drapeaux & 1) == 0;
  r.millesimeImplicite = (drapeaux & 2) != 0;
  r.negatif = (drapeaux & 4) != 0;
  switch ((drapeaux >> 3) & 3) {
    case 1:
      r.unite = Unite::parMois;
      break;
    case 2:
      r.unite = Unite::parAn;
      break;
    default:
      r.unite = Unite::parJour;
      break;
  }
  r.conserverJour = (drapeaux & 32) != 0;
  r.nombre = nombre;
  return r;
}

// Taille des blocs lus, de 1 à 600 octets : un octet par taille jusqu'à 64, puis de plus en plus
// espacées (les jetons et lignes des exports tombent ainsi en travers de toutes sortes de blocs).
inline std::size_t TailleBlocDepuis(std::uint8_t octet) {
  return octet < 64 ? std::size_t{1} + octet : std::size_t{65} + (std::size_t{octet} - 64) * 535 / 191;
}

// La date décalée selon les réglages, par les fonctions du calendrier ; vide hors du calendrier.
inline std::optional<Jours> Attendue(const ReglagesDates& r, Jours date) {
  std::optional<Jours> d;
  switch (r.unite) {
    case Unite::parJour:
      d = AjouterJours(date, r.Decalage());
      break;
    case Unite::parMois:
      d = AjouterMois(date, r.Decalage());
      break;
    case Unite::parAn:
      d = AjouterAnnees(date, r.Decalage());
      break;
  }
  if (d && r.conserverJour) {
    int ecart = JourSemaine(date) - JourSemaine(*d);
    if (ecart < 0) ecart += 7;
    d = AjouterJours(*d, ecart);
  }
  return d;
}

// Bloc de référence : le texte entier d'un coup, comme avec le bloc par défaut (1 Mio) pour les
// entrées d'un fuzzer, sans allouer ce mégaoctet à chaque parcours (l'instrumentation le paie cher).
inline std::size_t BlocReference(std::string_view texte) {
  constexpr std::size_t blocEntier = std::size_t{1} << 16;
  return texte.size() < blocEntier ? blocEntier : 0;
}

// Résultat d'un parcours en mémoire.
struct Passe {
  std::string sortie;
  RapportPasse rapport;
  Catalogue catalogue;
  ResultatParcours resultat;
};

// Relevé ou analyse seule (`parametres.ecrire` faux), sans sortie.
// `catalogue` : celui d'une analyse déjà faite, que le parcours complète ou relève.
inline Passe Relever(std::string_view texte, const ParametresLecture& parametres, const ReglagesDates& dates,
                     std::size_t tailleBloc = 0, const Catalogue& catalogue = {}) {
  if (tailleBloc == 0) tailleBloc = BlocReference(texte);
  Passe p;
  p.catalogue = catalogue;
  Observateur muet;
  SourceScript source(SourceScript::EnMemoire{texte});
  p.resultat = Parcourir(source, nullptr, p.catalogue, parametres, dates, p.rapport, muet, tailleBloc);
  return p;
}

// Mêmes tables et mêmes colonnes date, dans le même ordre ; avec `intervalles`, mêmes dates relevées.
inline bool MemesCatalogues(const Catalogue& a, const Catalogue& b, bool intervalles) {
  if (a.tables.size() != b.tables.size() || a.nbLignesCh() != b.nbLignesCh()) return false;
  for (std::size_t t = 0; t < a.tables.size(); ++t) {
    const TableDate& x = a.tables[t];
    const TableDate& y = b.tables[t];
    if (x.nomTable != y.nomTable || x.champs.size() != y.champs.size() || x.indiceParRang != y.indiceParRang)
      return false;
    for (std::size_t c = 0; c < x.champs.size(); ++c) {
      const ChampDate& u = x.champs[c];
      const ChampDate& v = y.champs[c];
      if (u.nomChamp != v.nomChamp || u.rangChamp != v.rangChamp || u.entree != v.entree) return false;
      if (intervalles && u.releve != v.releve) return false;
    }
  }
  return true;
}

// Mise à jour de toutes les colonnes date, comme --tous : en une lecture (définitions au fil du
// texte) ou en deux (définitions d'abord, puis mise à jour sur le catalogue complet).
// `cheminsRapides` faux : tout se lit jeton par jeton, pour le même résultat.
inline Passe MettreAJour(std::string_view texte, bool deuxLectures, bool horodatages, const ReglagesDates& dates,
                         std::size_t tailleBloc = 0, bool cheminsRapides = true) {
  if (tailleBloc == 0) tailleBloc = BlocReference(texte);
  Passe p;
  Observateur muet;
  Selection tous;
  tous.tous = true;
  ParametresLecture parametres;
  parametres.horodatages = horodatages;
  parametres.cheminsRapides = cheminsRapides;
  SourceScript source(SourceScript::EnMemoire{texte});
  if (deuxLectures) {
    parametres.cataloguer = true;
    RapportPasse analyse;
    Parcourir(source, nullptr, p.catalogue, parametres, dates, analyse, muet, tailleBloc);
    for (TableDate& table : p.catalogue.tables)
      for (ChampDate& champ : table.champs) champ.champChoisi = true;
    parametres.cataloguer = false;
  } else {
    parametres.cataloguer = true;
    parametres.selection = &tous;
  }
  parametres.ecrire = true;
  SortieScript sortie(SortieScript::VersMemoire{&p.sortie});
  sortie.Ouvrir();
  Parcourir(source, &sortie, p.catalogue, parametres, dates, p.rapport, muet, tailleBloc);
  sortie.Valider();
  return p;
}

inline bool MemesNonConverties(const RapportPasse& a, const RapportPasse& b) {
  if (a.nbNonConverties != b.nbNonConverties || a.nonConverties.size() != b.nonConverties.size()) return false;
  for (std::size_t k = 0; k < a.nonConverties.size(); ++k) {
    const ValeurNonConvertie& x = a.nonConverties[k];
    const ValeurNonConvertie& y = b.nonConverties[k];
    if (x.ligne != y.ligne || x.champ != y.champ || x.texte != y.texte) return false;
  }
  return true;
}

inline bool MemesRapports(const RapportPasse& a, const RapportPasse& b) {
  return a.datesValides == b.datesValides && a.formatPlausible == b.formatPlausible &&
         a.dateValideVue == b.dateValideVue && a.finDansInstruction == b.finDansInstruction && MemesNonConverties(a, b);
}

// Le compte rendu se tient : les valeurs gardées sont les premières, dans l'ordre des lignes.
inline void VerifierRapport(const RapportPasse& r, std::size_t nbChamps, long nbLignes) {
  Verifier(r.nonConverties.size() == std::min<std::uint64_t>(r.nbNonConverties, RapportPasse::nbNonConvertiesGardees),
           "nombre de valeurs non converties gardées");
  Verifier(r.nbNonConverties == 0 || !r.datesValides, "valeur non convertie sans alerte de date invalide");
  Verifier(r.finDansInstruction == 0 || !r.datesValides, "fin au milieu d'une instruction sans alerte");
  Verifier(r.finDansInstruction >= 0 && r.finDansInstruction <= nbLignes,
           "ligne de la fin au milieu d'une instruction hors du texte");
  long precedente = 1;
  for (const ValeurNonConvertie& v : r.nonConverties) {
    Verifier(v.ligne >= precedente && v.ligne <= nbLignes,
             "ligne d'une valeur non convertie hors de l'ordre ou du texte");
    // Une instruction non lue n'a pas de champ, elle nomme sa table.
    Verifier(v.champ < nbChamps || (v.champ == ValeurNonConvertie::aucunChamp && !v.table.empty()),
             "champ d'une valeur non convertie hors de la liste");
    precedente = v.ligne;
  }
}

// Lignes du texte selon les règles de lignes, sans Ctrl-Z : fins de ligne, plus la dernière
// ligne quand elle n'en a pas.
inline long NbLignesAuPlus(std::string_view texte) {
  long n = 0;
  for (char c : texte) n += c == '\n';
  return n + 1;
}

}  // namespace morvelle::fuzz
