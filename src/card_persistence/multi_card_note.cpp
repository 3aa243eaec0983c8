/*
 * Runs the create and the update of a note with several cards, steered by the texts, rules and
 * flags of its type. Both start in begin(), then pass one `written` result from step to step: a
 * step runs only while it holds success, so the first error survives to the end. commit_written()
 * receives that result together with the session and the type's texts, and its answer decides the
 * command's. Errors found before the first write return directly instead.
 */
#include "card_persistence/multi_card_note.h"

#include <optional>
#include <unordered_set>

#include "card_persistence/edited_card.h"
#include "card_persistence/note_cards.h"
#include "card_persistence/note_row.h"
#include "card_persistence/session.h"
#include "card_persistence/unicode_trim.h"

namespace korvan::card_persistence {
namespace {

// The type's rules on the variants, then the command's session.
Result<Session> begin(const MultiCardNoteType& type, std::span<const CardVariant> variants,
                      const std::string& database_path) {
  // Checked before the database is opened, so refused variants never cost a session.
  if (auto valid = type.validate(variants); !valid) return valid.error();
  return open_session(database_path);
}

// Each variant written (a new key inserts a card created at `created_at`), then the cards whose
// key no variant names deleted. Deletions come last: a variant reusing the id of a card about to
// go fails on the primary key.
Result<void> write_variant_cards(database::Connection& connection, const MultiCardNoteType& type,
                                 std::span<const CardVariant> variants,
                                 std::span<const CurrentCard> rows, const std::string& deck_id,
                                 const std::string& note_id, const std::string& created_at) {
  // Both the map and `rows` show the cards as they were before this call; cards inserted below are
  // in neither, so the deletions cannot hit them.
  const auto current = card_map(rows);
  std::unordered_set<std::string> requested;
  for (const auto& variant : variants) requested.insert(variant.template_key);
  auto writer = VariantCardWriter::prepare(connection);
  if (!writer) return writer.error();
  for (const auto& variant : variants) {
    auto written = writer.value().write(variant, current, deck_id, note_id, created_at);
    if (!written) return written;
  }
  // The two branches differ only when several cards share a key. If cards a and b, read in that
  // order, both have an unrequested key, the map holds only b and a stays; going through the rows
  // removes both.
  if (type.remove_one_per_key) {
    for (const auto& [key, id] : current) {
      if (requested.contains(key)) continue;
      if (auto removed = writer.value().remove(id); !removed) return removed;
    }
  } else {
    for (const auto& row : rows) {
      if (requested.contains(row.template_key)) continue;
      if (auto removed = writer.value().remove(row.id); !removed) return removed;
    }
  }
  return {};
}

}  // namespace

// The checks run per variant, so the first variant that breaks a rule decides the text, even if a
// later one breaks a rule listed earlier. Within one variant a blank text is reported before a
// duplicate key.
Result<void> check_keyed_variants(std::span<const CardVariant> variants,
                                  const KeyedVariantRules& rules) {
  if (variants.empty()) return Error{std::string(rules.none)};
  std::unordered_set<std::string_view> seen;
  for (const auto& variant : variants) {
    if (!variant.template_key.starts_with(rules.key_prefix)) {
      return Error{std::string(rules.invalid_key) + variant.template_key};
    }
    if (rules.blank(variant)) return Error{std::string(rules.blank_text)};
    if (!seen.insert(variant.template_key).second) {
      return Error{std::string(rules.duplicate_key) + variant.template_key};
    }
  }
  return {};
}

Result<std::vector<NoteCardRecord>> create_multi_card_note(const MultiCardNoteType& type,
                                                           const NewNote& note,
                                                           std::span<const CardVariant> variants,
                                                           const NoteStep& after_note_row) {
  auto session = begin(type, variants, note.database_path);
  if (!session) return session.error();
  auto& connection = session.value().connection;

  auto written = insert_note_row(connection, {note.note_id, note.deck_id, type.type,
                                              note.content_json, note.created_at, note.created_at});
  // The step is optional, and calling an empty std::function would throw.
  if (written && after_note_row) written = after_note_row(connection, note.note_id);
  if (written) {
    auto inserter = CardInserter::prepare(connection);
    if (!inserter) written = inserter.error();
    // `written` in the condition does two jobs: it stops at the first failed insert, and it keeps
    // the loop from touching an inserter that could not be prepared.
    for (std::size_t i = 0; written && i < variants.size(); ++i) {
      written = inserter.value().insert(variants[i], note.deck_id, note.note_id, note.created_at);
    }
  }
  // Comes after the loop, when the first variant's card exists for the media to refer to.
  if (written && !note.card_media.empty() && !variants.empty()) {
    written = insert_card_media(connection, variants.front().card_id, note.card_media);
  }
  auto committed = commit_written(session.value(), written, type.save_failed, type.commit_failed);
  if (!committed) return committed.error();
  // Built from the input, not read back, and only after the commit succeeded.
  return build_card_records(variants, note.note_id, note.deck_id, note.created_at);
}

Result<void> update_multi_card_note(const MultiCardNoteType& type, const NoteEdit& edit,
                                    std::span<const CardVariant> variants,
                                    const UpdateSteps& steps) {
  auto session = begin(type, variants, edit.database_path);
  if (!session) return session.error();
  auto& connection = session.value().connection;

  // The creation time is requested only for types that hand it to new cards; the choice of
  // new_card_time further down relies on the same flag.
  auto read = read_edited_card(connection, edit.card_id,
                               type.new_cards_keep_edited_creation
                                   ? EditedCardColumns::created_at_after_type
                                   : EditedCardColumns::without_created_at);
  if (!read) return read_failed(type.load_failed, read.error());
  if (!read.value()) return Error{std::string(kCardNotFound)};
  const EditedCard& card = *read.value();
  // With this flag a card without a note id gets the note-id text even when its type is wrong too;
  // without it, the type is judged first. Either way the id is present once both checks are
  // passed.
  if (type.only_missing_note_id_refused && !card.note_id) {
    return Error{std::string(type.no_note_id)};
  }
  if (card.note_type != type.type) return Error{std::string(type.wrong_type)};
  if (!type.only_missing_note_id_refused && (!card.note_id || is_blank(*card.note_id))) {
    return Error{std::string(type.no_note_id)};
  }
  const std::string& note_id = *card.note_id;

  // Filled by read_rows at one of two places, before the writes or after the note row, but always
  // before the cards are compared with the variants.
  std::vector<CurrentCard> rows;
  const auto read_rows = [&]() -> Result<void> {
    auto current = read_current_cards(connection, note_id);
    if (!current) return current.error();
    rows = std::move(current).value();
    return {};
  };
  if (!type.note_row_before_cards) {
    if (auto loaded = read_rows(); !loaded) {
      return read_failed(type.cards_load_failed, loaded.error());
    }
  }
  // Its error goes back as it is, without the type's update text, since nothing has been written
  // yet.
  if (steps.before_writing) {
    if (auto prepared = steps.before_writing(connection, note_id); !prepared) return prepared;
  }

  auto written =
      update_note_row(connection, note_id, type.type, edit.content_json, edit.updated_at);
  if (written && steps.after_note_row) written = steps.after_note_row(connection, note_id);
  // The error stays in `written` here, so it is reported as a failed update and not with
  // cards_load_failed.
  if (written && type.note_row_before_cards) written = read_rows();
  if (written) {
    const std::string& new_card_time =
        type.new_cards_keep_edited_creation ? *card.created_at : edit.updated_at;
    written =
        write_variant_cards(connection, type, variants, rows, card.deck_id, note_id, new_card_time);
  }
  // Waits until the cards are written. The images go to edit.card_id, which need not belong to the
  // first variant.
  if (written && !edit.card_media.empty()) {
    written = insert_card_media(connection, edit.card_id, edit.card_media);
  }
  return commit_written(session.value(), written, type.update_failed, type.commit_failed);
}

}  // namespace korvan::card_persistence
