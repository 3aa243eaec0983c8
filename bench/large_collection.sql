-- The benchmarks' large collection: {decks} decks, {cards} cards (a tenth never scheduled, the
-- others due from days ago to weeks ahead), each with its basic note, and {reviews} reviews
-- spread over the last two years, stored in time order as the program writes them.
-- {card_state} and {review_log} are SQL text literals. The start-up and window benchmarks both
-- fill their databases from this file, each around it as it needs.
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {decks} - 1)
INSERT INTO decks (id, name, description, created_at, sort_order)
SELECT printf('deck-%04d', i), 'Deck ' || i, '', '2025-01-01T00:00:00.000Z', i FROM n;
CREATE TEMP TABLE card_rows AS
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {cards} - 1)
SELECT printf('card-%08d', i) AS id, printf('deck-%04d', i % {decks}) AS deck_id,
  'What is the front side of card number ' || i || ', asked as a longer question?' AS front,
  'The back side of card ' || i || ', with a short explanation of the answer.' AS back,
  CASE WHEN i % 10 = 0 THEN NULL ELSE strftime('%Y-%m-%dT%H:%M:%fZ', 'now',
    '+' || ((i * 7919) % 2000000 - 400000) || ' seconds') END AS next_review_at
FROM n;
INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at)
SELECT 'note-' || id, deck_id, 'basic', json_object('front', front, 'back', back),
  '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z' FROM card_rows;
INSERT INTO cards (id, deck_id, front, back, created_at, next_review_at, fsrs_state, note_id,
  template_key)
SELECT id, deck_id, front, back, '2025-01-01T00:00:00.000Z', next_review_at,
  CASE WHEN next_review_at IS NULL THEN NULL ELSE {card_state} END, 'note-' || id, 'basic'
FROM card_rows;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {reviews} - 1)
INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before, state_after,
  log_json)
SELECT printf('review-%08d', i), printf('card-%08d', (i * 7) % {cards}), 1 + i % 4,
  strftime('%Y-%m-%dT%H:%M:%fZ', 'now',
    '-' || (({reviews} - 1 - i) * (730 * 86400) / {reviews}) || ' seconds'),
  '2026-12-20T10:00:00.000Z', 2, 2, {review_log}
FROM n;
