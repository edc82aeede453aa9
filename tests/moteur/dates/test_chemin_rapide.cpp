// Le chemin rapide et la forme simple réécrite sur place tenus au chemin général : même lecture,
// même raison, même texte, sur tout le calendrier.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "moteur/dates/Calendrier.h"
#include "moteur/dates/CheminsConversion.h"
#include "moteur/dates/ConvertisseurDate.h"

namespace morvelle {
namespace {

using Etat = LectureDate::Etat;

ReglagesDates Reglages(bool ordreAmj, Unite unite, std::int64_t decalage, bool conserverJour = false,
                       bool millesimeImplicite = false) {
  return {.ordreAmj = ordreAmj,
          .millesimeImplicite = millesimeImplicite,
          .nombre = decalage < 0 ? -decalage : decalage,
          .negatif = decalage < 0,
          .unite = unite,
          .conserverJour = conserverJour};
}

bool MemeLecture(const LectureDate& a, const LectureDate& b) {
  return a.etat == b.etat && a.plausible == b.plausible && a.change == b.change && a.jours == b.jours &&
         (a.etat != Etat::invalide || a.echec == b.echec);
}

std::string Decrire(const LectureDate& l) {
  const char* etat = l.etat == Etat::valide ? "valide" : l.etat == Etat::nulle ? "nulle" : "invalide";
  const char* echec = l.etat != Etat::invalide                        ? ""
                      : l.echec == LectureDate::Echec::horsCalendrier ? " (hors calendrier)"
                      : l.echec == LectureDate::Echec::dateInvalide   ? " (date invalide)"
                                                                      : " (pas une date)";
  return std::string(etat) + echec + (l.plausible ? "" : ", peu plausible") + (l.change ? ", change" : "") +
         ", jours " + std::to_string(l.jours);
}

// Les deux chemins sur une valeur : vrai quand le chemin rapide l'a prise et rend le résultat du
// chemin général. Les tampons viennent de l'appelant et resservent d'une valeur à l'autre.
bool Concordent(const ReglagesDates& reglages, std::string_view valeur, bool miseAJour, std::string& rapide,
                std::string& general, std::string* ecart = nullptr) {
  LectureDate lectureRapide;
  const bool prise = ConversionRapide(reglages, valeur, miseAJour ? &rapide : nullptr, lectureRapide);
  const LectureDate lectureGenerale = ConversionGenerale(reglages, valeur, miseAJour ? &general : nullptr);
  if (prise && MemeLecture(lectureRapide, lectureGenerale) && (!lectureGenerale.change || rapide == general))
    return true;
  if (ecart != nullptr) {
    *ecart = std::string(valeur) + " : ";
    if (!prise) {
      *ecart += "laissée au chemin général";
    } else {
      *ecart += "rapide " + Decrire(lectureRapide) + (lectureRapide.change ? " « " + rapide + " »" : "") +
                ", général " + Decrire(lectureGenerale) + (lectureGenerale.change ? " « " + general + " »" : "");
    }
  }
  return false;
}

// La forme simple : `valeur` entre quotes, ses octets sans les quotes lus et réécrits sur place
// dans une copie (`surPlace`, qui ressert). Vrai quand elle est prise et que la lecture et la
// copie sont celles du chemin général (la valeur intacte quand il ne la change pas).
bool ConcordeSurPlace(const ReglagesDates& reglages, std::string_view valeur, bool miseAJour, std::string& surPlace,
                      std::string& general, std::string* ecart = nullptr) {
  surPlace.assign(valeur);
  LectureDate lecture;
  const bool prise = ConversionSurPlace(reglages, surPlace.data() + 1, surPlace.size() - 2, miseAJour, lecture);
  const LectureDate lectureGenerale = ConversionGenerale(reglages, valeur, miseAJour ? &general : nullptr);
  if (prise && MemeLecture(lecture, lectureGenerale) && surPlace == (lectureGenerale.change ? general : valeur))
    return true;
  if (ecart != nullptr) {
    *ecart = std::string(valeur) + " : ";
    if (!prise)
      *ecart += "forme simple refusée";
    else
      *ecart += "sur place " + Decrire(lecture) + " « " + surPlace + " », général " + Decrire(lectureGenerale) +
                (lectureGenerale.change ? " « " + general + " »" : "");
  }
  return false;
}

void EcrireChiffres(char* sortie, unsigned valeur, int nb) {
  for (int i = nb - 1; i >= 0; --i, valeur /= 10) sortie[i] = static_cast<char>('0' + valeur % 10);
}

// 'AAAA-MM-JJ' ou 'JJ/MM/AAAA' sur les dix octets de `sortie`, nombres hors bornes compris.
void EcrireNombres(char* sortie, bool ordreAmj, unsigned an, unsigned mois, unsigned jour) {
  if (ordreAmj) {
    EcrireChiffres(sortie, an, 4);
    EcrireChiffres(sortie + 5, mois, 2);
    EcrireChiffres(sortie + 8, jour, 2);
  } else {
    EcrireChiffres(sortie, jour, 2);
    EcrireChiffres(sortie + 3, mois, 2);
    EcrireChiffres(sortie + 6, an, 4);
  }
}

void EcrireDate(char* sortie, bool ordreAmj, const std::chrono::year_month_day& date) {
  EcrireNombres(sortie, ordreAmj, static_cast<unsigned>(static_cast<int>(date.year())),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

std::string Gabarit(bool ordreAmj, char guillemet, std::string_view queue) {
  std::string valeur;
  if (guillemet != 0) valeur += guillemet;
  valeur += ordreAmj ? "0000-00-00" : "00/00/0000";
  valeur += queue;
  if (guillemet != 0) valeur += guillemet;
  return valeur;
}

constexpr std::string_view heure = " 10:30:00.123+02";
constexpr std::string_view heureSimple = " 23:59:59";

// La forme que le lecteur lit et réécrit sur place.
bool FormeSimple(const ReglagesDates& reglages, char guillemet, std::string_view queue) {
  return reglages.ordreAmj && guillemet != 0 && (queue.empty() || queue == heureSimple);
}

// Sous AddressSanitizer, chaque conversion coûte près de dix fois plus : un jour sur onze y suffit
// à l'examen de la mémoire, la construction ordinaire voit tous les jours.
#if defined(__SANITIZE_ADDRESS__)
#define MORVELLE_SOUS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVELLE_SOUS_ASAN 1
#endif
#endif
#ifdef MORVELLE_SOUS_ASAN
constexpr Jours pasJours = 11;
#else
constexpr Jours pasJours = 1;
#endif

// Chaque jour du 1er janvier de l'an 1 au 31 décembre 9999, pour chaque unité de décalage, dans
// les deux ordres, avec et sans heure ; la forme simple ('AAAA-MM-JJ[ HH:MM:SS]') aussi sur place.
TEST(CheminRapide, ToutLeCalendrierCommeLeCheminGeneral) {
  const struct {
    const char* nom;
    ReglagesDates reglages;
    char guillemet;  // 0 : sans quotes
    std::string_view queue;
    Jours dernier = dernierJourCalendrier;
  } lignes[] = {
      {"+1 jour, AAAA-MM-JJ", Reglages(true, Unite::parJour, 1), '\'', ""},
      {"-1 jour, JJ/MM/AAAA avec heure", Reglages(false, Unite::parJour, -1), '\'', heure},
      {"-1 jour, même jour de la semaine, AAAA-MM-JJ HH:MM:SS", Reglages(true, Unite::parJour, -1, true), '\'',
       heureSimple},
      {"+1 mois, AAAA-MM-JJ HH:MM:SS", Reglages(true, Unite::parMois, 1), '\'', heureSimple},
      {"-13 mois, même jour de la semaine, AAAA-MM-JJ", Reglages(true, Unite::parMois, -13, true), '"', ""},
      {"-1 an, AAAA-MM-JJ HH:MM:SS", Reglages(true, Unite::parAn, -1), '"', heureSimple},
      {"+1 mois, AAAA-MM-JJ avec heure, guillemets doubles", Reglages(true, Unite::parMois, 1), '"', heure},
      {"-13 mois, même jour de la semaine, JJ/MM/AAAA sans quotes", Reglages(false, Unite::parMois, -13, true), 0, ""},
      {"+1 an, AAAA-MM-JJ sans quotes avec heure", Reglages(true, Unite::parAn, 1), 0, heure},
      // Les ans 1 à 98 s'écrivent sur quatre chiffres, les autres restent tels quels.
      {"+0 jour, millésime implicite, JJ/MM/AAAA", Reglages(false, Unite::parJour, 0, false, true), '\'', "",
       EncoderDate(200, 1, 1)},
      {"+1 jour, millésime implicite, AAAA-MM-JJ", Reglages(true, Unite::parJour, 1, false, true), '\'', "",
       EncoderDate(200, 1, 1)},
  };
  std::string rapide, general, surPlace, ecart;
  rapide.reserve(64);
  general.reserve(64);
  surPlace.reserve(64);
  // Les valeurs s'écrivent par lots avant d'être lues : relire aussitôt un octet tout juste écrit
  // coûterait plus que la conversion.
  constexpr int tailleLot = 512;
  std::vector<std::string> lot(tailleLot);
  for (const auto& l : lignes) {
    SCOPED_TRACE(l.nom);
    const std::string gabarit = Gabarit(l.reglages.ordreAmj, l.guillemet, l.queue);
    for (auto& valeur : lot) valeur = gabarit;
    const std::size_t debut = l.guillemet != 0 ? 1 : 0;
    const bool simple = FormeSimple(l.reglages, l.guillemet, l.queue);
    int nbEcarts = 0;
    for (Jours premier = premierJourCalendrier; premier <= l.dernier; premier += tailleLot * pasJours) {
      const int nb = std::min<Jours>(tailleLot, (l.dernier - premier) / pasJours + 1);
      for (int i = 0; i < nb; ++i)
        EcrireDate(lot[i].data() + debut, l.reglages.ordreAmj, VersJourCivil(premier + i * pasJours));
      for (int i = 0; i < nb; ++i) {
        if (Concordent(l.reglages, lot[i], true, rapide, general) &&
            (!simple || ConcordeSurPlace(l.reglages, lot[i], true, surPlace, general)))
          continue;
        if (++nbEcarts <= 5) {
          if (!Concordent(l.reglages, lot[i], true, rapide, general, &ecart) ||
              !ConcordeSurPlace(l.reglages, lot[i], true, surPlace, general, &ecart))
            ADD_FAILURE() << ecart;
        }
      }
    }
    EXPECT_EQ(nbEcarts, 0);
  }
}

// Mois et jours hors de leurs bornes, années aux limites du calendrier, du siècle implicite et
// de la plausibilité : la forme est celle du chemin rapide, qui doit donc la prendre.
TEST(CheminRapide, DatesInvalidesEtLimitesCommeLeCheminGeneral) {
  const ReglagesDates reglages[] = {
      Reglages(true, Unite::parJour, 1),
      Reglages(true, Unite::parJour, -3, true),
      Reglages(false, Unite::parMois, -1, true),
      Reglages(true, Unite::parJour, 0, false, true),
      Reglages(false, Unite::parAn, 1, false, true),
  };
  const unsigned ans[] = {0, 1, 4, 98, 99, 100, 1582, 1899, 1900, 1999, 2000, 2001, 2004, 2100, 2101, 9998, 9999};
  std::string rapide, general, surPlace, ecart;
  for (const auto& r : reglages) {
    for (const std::string_view queue : {std::string_view{}, heureSimple}) {
      std::string valeur = Gabarit(r.ordreAmj, '\'', queue);
      char* date = valeur.data() + 1;
      const bool simple = FormeSimple(r, '\'', queue);
      int nbEcarts = 0;
      for (const unsigned an : ans) {
        for (unsigned mois = 0; mois <= 99; mois = mois == 13 ? 99 : mois + 1) {
          for (unsigned jour = 0; jour <= 99; jour = jour == 32 ? 99 : jour + 1) {
            EcrireNombres(date, r.ordreAmj, an, mois, jour);
            for (const bool miseAJour : {false, true}) {
              if (Concordent(r, valeur, miseAJour, rapide, general, &ecart) &&
                  (!simple || ConcordeSurPlace(r, valeur, miseAJour, surPlace, general, &ecart)))
                continue;
              if (++nbEcarts <= 5) ADD_FAILURE() << (miseAJour ? "mise à jour " : "relevé ") << ecart;
            }
          }
        }
      }
      EXPECT_EQ(nbEcarts, 0) << (r.ordreAmj ? "AAAA-MM-JJ" : "JJ/MM/AAAA") << queue;
    }
  }
}

// Ce qui suit la date : heure, fuseau, mot BC sous toutes ses formes, fin de ligne.
TEST(CheminRapide, SuitesCommeLeCheminGeneral) {
  const struct {
    const char* nom;
    std::string_view queue;
  } queues[] = {
      {"rien", ""},
      {"heure", " 10:30:00"},
      {"heure ISO, fraction et fuseau", "T10:30:00.123456+02:00"},
      {"fuseau nommé", " 10:30 Europe/Paris"},
      {"BC", " BC"},
      {"bc", " bc"},
      {"Bc", " Bc"},
      {"BC accolé à la date", "BC"},
      {"BC après l'heure", " 10:00:00 BC"},
      {"BC suivi d'un blanc", " BC "},
      {"BC en fin de texte après une parenthèse", ")BC"},
      {"ABC : pas un mot BC", " ABC"},
      {"BCE : pas un mot BC", " BCE"},
      {"B C", " B C"},
      {"B seul en fin", " B"},
      {"xBC", " xBC"},
      {"_BC", " _BC"},
      {"$BC", " $BC"},
      {"BC$", " BC$"},
      {"BC1", " BC1"},
      {"BC précédé d'un octet non ASCII", " \303\251BC"},
      {"BC suivi d'un octet non ASCII", " BC\303\251"},
      {"BC entre ponctuations", " (BC)"},
      {"BCBC", " BCBC"},
      {"saut de ligne", "\n"},
      {"retour chariot après l'heure", " 10:00\r"},
      {"saut de ligne avant BC", "\nBC"},
      {"tabulation", "\t10:00"},
      {"quote en plus", "'"},
      {"guillemet", "\""},
      {"lettre", "x"},
  };
  const ReglagesDates reglages[] = {
      Reglages(true, Unite::parJour, 1),
      Reglages(false, Unite::parMois, 1),
      Reglages(true, Unite::parAn, -1, false, true),
  };
  const char guillemets[] = {'\'', '"', 0};
  using namespace std::chrono;
  // Avant notre ère si un BC suit, et deux années que le millésime implicite complète.
  const year_month_day dates[] = {year{44} / March / 15, year{2004} / May / 17, year{4} / February / 29};
  std::string rapide, general, ecart;
  for (const auto& q : queues) {
    SCOPED_TRACE(q.nom);
    for (const auto& r : reglages) {
      for (const char guillemet : guillemets) {
        // Sans quotes, un blanc final serait rogné : le chemin rapide laisse ce cas au général.
        if (guillemet == 0 && !q.queue.empty() && static_cast<unsigned char>(q.queue.back()) <= 32) continue;
        std::string valeur = Gabarit(r.ordreAmj, guillemet, q.queue);
        for (const year_month_day& date : dates) {
          EcrireDate(valeur.data() + (guillemet != 0 ? 1 : 0), r.ordreAmj, date);
          for (const bool miseAJour : {false, true})
            EXPECT_TRUE(Concordent(r, valeur, miseAJour, rapide, general, &ecart)) << ecart;
        }
      }
    }
  }
}

// Ce qui n'a pas exactement la forme du chemin rapide lui échappe ; le convertisseur rend alors
// le résultat du chemin général.
TEST(CheminRapide, FormesLaisseesAuCheminGeneral) {
  const ReglagesDates amj = Reglages(true, Unite::parJour, 1);
  const ReglagesDates jma = Reglages(false, Unite::parJour, 1);
  const struct {
    const char* nom;
    ReglagesDates reglages;
    std::string_view valeur;
  } cas[] = {
      {"blanc après la quote", amj, "' 2004-05-17'"},
      {"blanc de tête", amj, " 2004-05-17"},
      {"blanc de queue", amj, "2004-05-17 "},
      {"quote d'ouverture sans fermeture", amj, "'2004-05-17"},
      {"quotes différentes", amj, "\"2004-05-17'"},
      {"jour sur trois chiffres", amj, "'2004-05-170'"},
      {"an sur cinq chiffres", amj, "'12004-05-17'"},
      {"mois sur un chiffre", amj, "'2004-5-17'"},
      {"jour sur un chiffre", amj, "'2004-05-1'"},
      {"an sur deux chiffres", amj, "'04-05-17'"},
      {"barres en ordre an, mois, jour", amj, "'2004/05/17'"},
      {"second séparateur différent", amj, "'2004-05/17'"},
      {"forme jma en ordre amj", amj, "'17/05/2004'"},
      {"forme amj en ordre jma", jma, "'2004-05-17'"},
      {"tirets en ordre jma", jma, "'17-05-2004'"},
      {"points en ordre jma", jma, "17.05.2004"},
      {"an sur cinq chiffres, jma", jma, "'17/05/20040'"},
      {"NULL", amj, "NULL"},
      {"quote seule", amj, "'"},
      {"vide", amj, ""},
      {"signe", amj, "'+2004-05-17'"},
  };
  std::string rapide, general;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    LectureDate lecture;
    EXPECT_FALSE(ConversionRapide(c.reglages, c.valeur, &rapide, lecture));
    EXPECT_FALSE(ConversionRapide(c.reglages, c.valeur, nullptr, lecture));
    const LectureDate attendue = ConversionGenerale(c.reglages, c.valeur, &general);
    const LectureDate obtenue = ConvertisseurDate(c.reglages).Decaler(c.valeur, rapide);
    EXPECT_TRUE(MemeLecture(obtenue, attendue)) << Decrire(obtenue) << " au lieu de " << Decrire(attendue);
    if (attendue.change) {
      EXPECT_EQ(rapide, general);
    }
    EXPECT_TRUE(
        MemeLecture(ConvertisseurDate(c.reglages).Lire(c.valeur), ConversionGenerale(c.reglages, c.valeur, nullptr)));
  }
}

// La forme simple n'admet que 'AAAA-MM-JJ' et 'AAAA-MM-JJ HH:MM:SS' en ordre an, mois, jour :
// tout le reste lui échappe sans qu'un octet change, et suit le chemin rapide ou le général.
TEST(CheminRapide, FormesRefuseesSurPlace) {
  const ReglagesDates amj = Reglages(true, Unite::parJour, 1);
  const struct {
    const char* nom;
    ReglagesDates reglages;
    std::string_view date;  // sans les quotes
  } cas[] = {
      {"ordre jour, mois, an", Reglages(false, Unite::parJour, 1), "2004-05-17"},
      {"JJ/MM/AAAA en ordre jma", Reglages(false, Unite::parJour, 1), "17/05/2004"},
      {"heure ISO", amj, "2004-05-17T10:30:00"},
      {"heure sans secondes", amj, "2004-05-17 10:30"},
      {"fraction de seconde", amj, "2004-05-17 10:30:00.1"},
      {"fuseau", amj, "2004-05-17 10:30:0Z"},
      {"lettre dans l'heure", amj, "2004-05-17 1a:30:00"},
      {"tirets dans l'heure", amj, "2004-05-17 10-30-00"},
      {"tabulation avant l'heure", amj, "2004-05-17\t10:30:00"},
      {"BC à la place de l'heure", amj, "2004-05-17 BC:00:00"},
      {"neuf octets", amj, "2004-05-1"},
      {"onze octets", amj, "2004-05-170"},
      {"barres", amj, "2004/05/17"},
      {"mois sur un chiffre", amj, "2004-5-170"},
      {"blanc de tête", amj, " 2004-05-17"},
      {"vide", amj, ""},
  };
  std::string surPlace;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    for (const bool decaler : {false, true}) {
      surPlace.assign(c.date);
      LectureDate lecture;
      EXPECT_FALSE(ConversionSurPlace(c.reglages, surPlace.data(), surPlace.size(), decaler, lecture));
      EXPECT_EQ(surPlace, c.date);
    }
  }
}

}  // namespace
}  // namespace morvelle
