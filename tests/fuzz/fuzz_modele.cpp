// Cible libFuzzer : une chaîne lue et réécrite par un modèle de format de date (TO_DATE). Octets
// de réglages : drapeaux (signe, unité, jour de la semaine ; ordre et millésime sans effet ici),
// nombre d'unités ; puis le modèle, un LF, et la chaîne.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "AidesFuzz.h"
#include "moteur/dates/Calendrier.h"
#include "moteur/dates/ModeleDate.h"
#include "moteur/texte/Texte.h"

using namespace morvelle;
using namespace morvelle::fuzz;

namespace {

constexpr std::size_t entete = 2;

// La ponctuation de la chaîne, dans l'ordre : un modèle ne réécrit que des chiffres, des lettres
// et le rembourrage des noms de mois.
std::string Ponctuation(std::string_view texte) {
  std::string p;
  for (char c : texte)
    if (!EstCarIdentifiant(c) && c != ' ') p.push_back(c);
  return p;
}

bool MemesLectures(const LectureDate& a, const LectureDate& b) {
  return a.etat == b.etat && a.plausible == b.plausible && (a.etat != LectureDate::Etat::valide || a.jours == b.jours);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const Entree entree(donnees, taille);
  const ReglagesDates r = ReglagesDepuis(entree.Octet(0), NombreDepuis(entree.Octet(1)));
  const std::string_view reste = entree.Reste(entete);
  const std::size_t lf = reste.find('\n');
  const std::string_view texteModele = reste.substr(0, lf);
  const std::string_view texte = lf == std::string_view::npos ? std::string_view{} : reste.substr(lf + 1);
  const ModeleDate modele(r, texteModele);

  const LectureDate lue = modele.Lire(texte);
  std::string nouveau;
  const LectureDate decalee = modele.Decaler(texte, nouveau);
  Verifier(!lue.change, "un relevé ne change rien");
  Verifier(modele.valide() || lue.etat == LectureDate::Etat::invalide, "date lue par un modèle refusé");
  Verifier(lue.plausible == decalee.plausible, "plausibilité lue ou décalée");
  if (lue.etat != LectureDate::Etat::valide) {
    Verifier(decalee.etat != LectureDate::Etat::valide && !decalee.change, "date décalée sans être lisible");
    return 0;
  }
  Verifier(lue.jours >= premierJourCalendrier && lue.jours <= dernierJourCalendrier, "date lue hors du calendrier");
  if (r.Decalage() == 0) {
    Verifier(MemesLectures(lue, decalee) && !decalee.change, "un décalage nul réécrit la chaîne");
    return 0;
  }
  const std::optional<Jours> attendue = Attendue(r, lue.jours);
  if (decalee.etat != LectureDate::Etat::valide) {
    // Seul YY refuse une date du calendrier : deux chiffres n'y disent que le siècle 2000.
    const int an = attendue ? static_cast<int>(VersJourCivil(*attendue).year()) : 0;
    Verifier(!attendue || an < 2000 || an > 2099, "décalage refusé à tort : " + std::string(texte));
    return 0;
  }
  Verifier(attendue.has_value(), "décalage hors du calendrier admis");
  Verifier(decalee.jours == lue.jours, "date d'origine lue ou décalée");
  // Une même date peut se réécrire : une année lue sur un chiffre s'écrit sur deux.
  Verifier(decalee.change || *attendue == lue.jours, "chaîne gardée alors que sa date change");
  if (!decalee.change) return 0;

  // La chaîne écrite se relit par le même modèle à la date décalée, sa ponctuation gardée.
  const LectureDate relue = modele.Lire(nouveau);
  Verifier(relue.etat == LectureDate::Etat::valide, "chaîne écrite illisible : " + nouveau);
  Verifier(relue.jours == *attendue, "chaîne écrite à une autre date : " + nouveau);
  Verifier(Ponctuation(nouveau) == Ponctuation(texte), "ponctuation changée : " + nouveau);

  // En jours, le retour redonne la date d'origine, et un second aller la même chaîne (sauf à
  // passer par MAY, nom entier et abrégé à la fois, dont la forme relue est celle du modèle).
  if (r.unite == Unite::parJour && !r.conserverJour) {
    ReglagesDates inverse = r;
    inverse.negatif = !r.negatif;
    std::string retour, secondAller;
    const LectureDate l = ModeleDate(inverse, texteModele).Decaler(nouveau, retour);
    Verifier(l.etat == LectureDate::Etat::valide && l.change, "retour refusé : " + nouveau);
    Verifier(modele.Lire(retour).jours == lue.jours, "retour à une autre date : " + retour);
    Verifier(modele.Decaler(retour, secondAller).change, "second aller refusé : " + retour);
    Verifier(secondAller == nouveau || ChercherSansCasse(nouveau, "MAY") != std::string::npos ||
                 ChercherSansCasse(retour, "MAY") != std::string::npos,
             "un second aller ne redonne pas la même chaîne : " + secondAller);
  }
  return 0;
}
