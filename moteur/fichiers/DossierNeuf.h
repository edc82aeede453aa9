// Dossier neuf qui prendra la place d'une cible : construit à côté d'elle sous un nom caché
// (.NOM.mv-XXXXXX) et mis à sa place seulement à Nommer(), d'un seul échange quand elle existe
// déjà ; l'ancien contenu n'est supprimé qu'ensuite. Un échec, un arrêt, ou la destruction avant
// Nommer() le font disparaître avec tout ce qui y a été écrit : la cible reste intacte.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace morvelle {

class DossierNeuf {
 public:
  DossierNeuf() = default;
  ~DossierNeuf() { Supprimer(); }
  DossierNeuf(const DossierNeuf&) = delete;
  DossierNeuf& operator=(const DossierNeuf&) = delete;

  // Crée le dossier à côté de `cible`. `lu` est le dossier que le traitement lit : la cible ne
  // peut ni l'être, ni être dedans, ni le contenir (le remplacer le supprimerait). Un lien
  // symbolique est suivi : c'est le dossier qu'il désigne qui sera remplacé. Lève ErreurFichier.
  void Creer(const std::filesystem::path& cible, const std::filesystem::path& lu);
  const std::filesystem::path& chemin() const { return temporaire_; }
  std::filesystem::path Chemin(const std::string& nom) const { return temporaire_ / nom; }

  // Copie octet pour octet de `source` sous `nom`, avec ses droits d'accès (umask appliqué).
  // `arreter`, interrogé entre deux morceaux de quelques mégaoctets, peut l'abandonner : faux est
  // alors rendu et rien ne reste de la copie. Lève ErreurFichier.
  bool Copier(const std::filesystem::path& source, const std::string& nom,
              const std::function<bool()>& arreter = {}) const;

  // Met le dossier à la place de la cible, puis supprime l'ancien ; quand il remplace une cible,
  // ses fichiers et lui sont d'abord mis sur le disque. Lève ErreurFichier ; rien ne reste du
  // dossier neuf après un échec.
  void Nommer();
  void Supprimer() noexcept;

 private:
  std::filesystem::path cible_;       // au bout de ses liens
  std::filesystem::path temporaire_;  // vide quand il n'y a rien à supprimer
  bool remplace_ = false;             // la cible existe : elle est échangée
};

}  // namespace morvelle
