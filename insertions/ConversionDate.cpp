#include "insertions/ConversionDate.h"

#include <charconv>
#include <limits>

#include "analyse/Catalogue.h"
#include "analyse/InterfaceFenetre.h"
#include "analyse/Texte.h"
#include "insertions/Calendrier.h"

namespace morvelle {

namespace {

constexpr std::int64_t nombreMax = std::numeric_limits<std::int32_t>::max();

// Suite de chiffres commençant à `debut` ; sa fin vaut `debut` quand elle est vide.
struct Suite {
  std::size_t debut = 0;
  std::size_t fin = 0;
  std::int64_t valeur = 0;
};

// Faux pour une suite vide ou un nombre au-delà de l'entier signé 32 bits ; les zéros de tête
// sont admis.
bool LireSuite(std::string_view texte, std::size_t debut, Suite& suite) {
  std::size_t fin = debut;
  while (fin < texte.size() && EstChiffre(texte[fin])) ++fin;
  if (fin == debut) return false;
  const auto [ptr, erreur] = std::from_chars(texte.data() + debut, texte.data() + fin, suite.valeur);
  if (erreur != std::errc{} || suite.valeur > nombreMax) return false;
  suite.debut = debut;
  suite.fin = fin;
  return true;
}

// Le nombre garde au moins la largeur lue : « 07 » reste sur deux chiffres, « 7 » sur un.
void EcrireNombre(std::string& sortie, std::int64_t valeur, std::size_t largeur) {
  char tampon[24];
  const auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, valeur);
  const auto nbChiffres = static_cast<std::size_t>(fin - tampon);
  if (nbChiffres < largeur) sortie.append(largeur - nbChiffres, '0');
  sortie.append(tampon, fin);
}

}  // namespace

ConvertisseurDate::ConvertisseurDate(InterfaceFenetre& fenetre, bool enAnalyse)
    : fenetre_(fenetre), enAnalyse_(enAnalyse), param_(fenetre.LireParamDates()) {
  resultat_.reserve(64);
}

bool ConvertisseurDate::LireNombre() {
  nombreLu_ = true;
  const std::string texte = fenetre_.TexteNombre();
  std::string_view chiffres = texte;
  if (chiffres.empty()) {
    fenetre_.FixerTexteNombre("0");
    chiffres = "0";
  }
  const bool moins = chiffres.front() == '-';
  if (moins || chiffres.front() == '+') chiffres.remove_prefix(1);
  // from_chars accepterait un second signe « - » : seuls des chiffres suivent le signe.
  if (chiffres.empty() || !EstChiffre(chiffres.front())) return false;
  std::int64_t valeur = 0;
  const auto [ptr, erreur] = std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(), valeur);
  if (erreur != std::errc{} || ptr != chiffres.data() + chiffres.size()) return false;
  if (moins) valeur = -valeur;
  if (valeur > nombreMax || valeur < std::numeric_limits<std::int32_t>::min()) return false;
  nombre_ = param_.negatif ? -valeur : valeur;
  return true;
}

std::string_view ConvertisseurDate::ConvertirDate(std::string_view valeur, ChampDate& champ) {
  const auto echec = [this] {
    datesValides = false;
    return std::string_view{};
  };

  const std::string_view texte = Rogner(valeur);
  if (texte.empty()) return echec();
  if (EgalSansCasse(texte, "NULL")) return {};
  const bool entreQuotes = (texte.front() == '\'' || texte.front() == '"') && texte.back() == texte.front();

  Suite premier, milieu, dernier;
  if (!LireSuite(texte, entreQuotes ? 1 : 0, premier)) return echec();
  // L'octet après le premier nombre est le séparateur ; celui après le milieu est sauté, quel qu'il soit.
  if (!LireSuite(texte, premier.fin + 1, milieu)) return echec();
  if (!LireSuite(texte, milieu.fin + 1, dernier)) return echec();
  const char separateur = texte[premier.fin];

  std::int64_t an = param_.ordreAmj ? premier.valeur : dernier.valeur;
  const std::int64_t mois = milieu.valeur;
  const std::int64_t jour = param_.ordreAmj ? dernier.valeur : premier.valeur;
  if (an < 99 && param_.millesimeImplicite) an += 2000;
  if (an < 1900 || an > 2100) formatPlausible = false;
  // « 0044-03-15 BC » : une date avant notre ère n'est pas dans le calendrier des années 1 à 9999.
  if (ChercherMot(texte.substr(dernier.fin), "BC") != std::string_view::npos) return echec();
  if (!DateValide(an, mois, jour)) return echec();
  const DateSerie date = EncoderDate(an, mois, jour);

  if (enAnalyse_) {
    champ.Relever(date);
    return {};
  }

  if (!nombreLu_) LireNombre();
  if (!nombre_) return echec();
  // Une date inchangée garde son texte, même une année sur deux chiffres.
  if (*nombre_ == 0) return {};

  std::optional<DateSerie> decalee;
  switch (param_.unite) {
    case Unite::parJour:
      decalee = AjouterJours(date, *nombre_);
      break;
    case Unite::parMois:
      decalee = AjouterMois(date, *nombre_);
      break;
    case Unite::parAn:
      decalee = AjouterAnnees(date, *nombre_);
      break;
  }
  if (decalee && param_.conserverJour) {
    int ecart = JourSemaine(date) - JourSemaine(*decalee);
    if (ecart < 0) ecart += 7;
    decalee = AjouterJours(*decalee, ecart);
  }
  if (!decalee) return echec();

  const DateParts p = DecoderDate(*decalee);
  const std::int64_t nouveauPremier = param_.ordreAmj ? p.an : p.jour;
  const std::int64_t nouveauDernier = param_.ordreAmj ? p.jour : p.an;

  // Tout ce qui entoure les trois nombres reste tel quel : blancs, quotes, heure, fuseau.
  const std::size_t decalage = static_cast<std::size_t>(texte.data() - valeur.data());
  resultat_.clear();
  resultat_.append(valeur.substr(0, decalage + premier.debut));
  EcrireNombre(resultat_, nouveauPremier, premier.fin - premier.debut);
  resultat_.push_back(separateur);
  EcrireNombre(resultat_, p.mois, milieu.fin - milieu.debut);
  resultat_.push_back(separateur);
  EcrireNombre(resultat_, nouveauDernier, dernier.fin - dernier.debut);
  resultat_.append(valeur.substr(decalage + dernier.fin));
  return resultat_;
}

}  // namespace morvelle
