// Cards in the real window: a cloze note and an image-occlusion note written in the card editor
// dialog become their cards, and a deck of new cards is studied to the end with the keyboard.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { deflateSync } from 'node:zlib';

import { startDisplay } from './harness/display.mjs';
import { createAppEnv } from './harness/app-env.mjs';
import { MOUNTED, launch } from './harness/session.mjs';
import { until } from './harness/process.mjs';

/** @type {import('./harness/display.mjs').Display} */
let display;
before(async () => {
  display = await startDisplay();
});
after(async () => {
  await display?.stop();
});

/** @typedef {import('./harness/webdriver.mjs').Driver} Driver */

const WORKSPACE = `document.querySelector('nav') !== null`;
const DIALOG = `document.querySelector('[role="dialog"]')`;
const ENTER = '\uE007';

const RELEASED = 'the page gave its memory back';

/** @param {string} text */
const shows = (text) => `(document.body.textContent ?? '').includes(${JSON.stringify(text)})`;

/**
 * Clicks the enabled button whose text starts with `text`, inside `scope` (a selector).
 * @param {Driver} driver
 * @param {string} text
 * @param {string} [scope]
 */
async function clickButton(driver, text, scope = 'body') {
  const clicked = await driver.execute(
    `const button = [...(document.querySelector(arguments[1])?.querySelectorAll('button') ?? [])]
       .find((b) => b.textContent.trim().startsWith(arguments[0]) && !b.disabled);
     button?.click();
     return Boolean(button);`,
    [text, scope],
  );
  assert.ok(clicked, `no enabled button "${text}" in ${scope}`);
}

/** Waits until the enabled button is there, then clicks it. */
async function clickWhenReady(driver, text, scope = 'body') {
  await driver.waitFor(
    `[...(document.querySelector(${JSON.stringify(scope)})?.querySelectorAll('button') ?? [])]
       .some((b) => b.textContent.trim().startsWith(${JSON.stringify(text)}) && !b.disabled)`,
    { timeout: 15_000, message: `the button "${text}"` },
  );
  await clickButton(driver, text, scope);
}

/**
 * Sets a field of the open dialog as React sees typing; a select takes its option's text.
 * @param {Driver} driver
 * @param {string} selector
 * @param {string} value
 */
async function fill(driver, selector, value) {
  const done = await driver.execute(
    `const field = document.querySelector('[role="dialog"] ' + arguments[0]);
     if (!field) return false;
     let value = arguments[1];
     if (field instanceof HTMLSelectElement) {
       value = [...field.options].find((o) => o.textContent.trim() === value)?.value;
       if (value === undefined) return false;
     }
     Object.getOwnPropertyDescriptor(Object.getPrototypeOf(field), 'value').set.call(field, value);
     field.dispatchEvent(new Event('input', { bubbles: true }));
     field.dispatchEvent(new Event('change', { bubbles: true }));
     return true;`,
    [selector, value],
  );
  assert.ok(done, `no field ${selector} for "${value}"`);
}

/**
 * Rows of a query on the page's own database connection.
 * @param {Driver} driver
 * @param {string} query
 * @param {unknown[]} [values]
 */
async function select(driver, query, values = []) {
  const result = await driver.executeAsync(
    `const [query, values, done] = arguments;
     const shell = window.korvanShell;
     (async () => {
       const db = await shell.invoke('plugin:sql|load', { db: 'sqlite:korvan-learn.db' });
       return shell.invoke('plugin:sql|select', { db, query, values });
     })().then((value) => done({ ok: true, value }), (error) => done({ ok: false, reason: String(error) }));`,
    [query, values],
  );
  assert.ok(result.ok, result.reason);
  return result.value;
}

/** The first start of a fresh user, in German, up to a new deck's opened detail. */
async function openNewDeck(t, name, options = {}) {
  const appEnv = await createAppEnv(display);
  t.after(() => appEnv.cleanup());
  // The page's memory releases are logged, so a test can wait for one.
  Object.assign(appEnv.env, {
    LANGUAGE: 'de',
    LANG: 'de_DE.UTF-8',
    G_MESSAGES_DEBUG: 'shell-page-memory',
  });
  const { driver } = await launch(t, display, { appEnv, ...options });
  await driver.waitFor(shows('KORVAN Dedod starten'), { message: 'the onboarding' });
  await clickButton(driver, 'KORVAN Dedod starten');
  await driver.waitFor(`(${MOUNTED}) && (${WORKSPACE})`, { message: 'the workspace' });
  await clickButton(driver, 'Decks', 'nav');
  await clickWhenReady(driver, 'Neues Deck');
  await driver.waitFor(`${DIALOG} !== null`, { message: 'the new deck dialog' });
  await fill(driver, '#create-deck-name', name);
  await clickButton(driver, 'Deck erstellen', '[role="dialog"]');
  await driver.waitFor(`${DIALOG} === null`, { message: 'the new deck dialog closed' });
  // A deck without subject area sits in a section that starts collapsed.
  await driver.waitFor(`document.querySelector('section[aria-label] button[aria-expanded]')`, {
    message: 'the deck sections',
  });
  await driver.execute(
    `document.querySelectorAll('section[aria-label] button[aria-expanded="false"]')
       .forEach((b) => b.click());`,
  );
  await clickWhenReady(driver, 'Öffnen', '[data-testid="deck-card"]');
  await clickWhenReady(driver, 'Karte erstellen');
  await driver.waitFor(`${DIALOG}?.querySelector('select[aria-label="Kartentyp"]')`, {
    message: 'the card editor dialog',
  });
  return { appEnv, driver };
}

/** Saves the dialog's note and waits until the save is through without an error. */
async function createAndContinue(driver) {
  await clickButton(driver, 'Erstellen und weiter', '[role="dialog"]');
  await until(
    async () => {
      const state = await driver.execute(
        `const dialog = ${DIALOG};
         return { saving: ${shows('Wird gespeichert')},
                  alert: dialog?.querySelector('[role="alert"]')?.textContent ?? null };`,
      );
      if (state.alert) throw new Error(`the save failed: ${state.alert}`);
      return !state.saving;
    },
    { timeout: 15_000, message: 'the note saved' },
  );
}

/** A PNG of one colour, `width` × `height` pixels. */
function png(width, height) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([length, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.concat([Buffer.from([0]), Buffer.alloc(width * 3, 0x7a)]);
  const pixels = Buffer.concat(Array.from({ length: height }, () => row));
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(pixels)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/**
 * Drags a rectangle on the occlusion canvas with the pointer, between two points given
 * relative to the canvas centre.
 * @param {Driver} driver
 * @param {[number, number]} from
 * @param {[number, number]} to
 */
async function drawMask(driver, from, to) {
  await driver.execute(
    `document.querySelector('[data-testid="occlusion-canvas"]').scrollIntoView({ block: 'center' });`,
  );
  const canvas = await driver.findElement('[data-testid="occlusion-canvas"]');
  const move = ([x, y], duration) => ({ type: 'pointerMove', origin: canvas, x, y, duration });
  await driver.performActions([
    {
      type: 'pointer',
      id: 'mouse',
      parameters: { pointerType: 'mouse' },
      actions: [
        move(from, 0),
        { type: 'pointerDown', button: 0 },
        move([(from[0] + to[0]) / 2, (from[1] + to[1]) / 2], 50),
        move(to, 50),
        { type: 'pointerUp', button: 0 },
      ],
    },
  ]);
}

/** Presses a key on whatever has the focus, as the keyboard would. */
async function press(driver, key) {
  await driver.performActions([
    {
      type: 'key',
      id: 'keyboard',
      actions: [
        { type: 'keyDown', value: key },
        { type: 'keyUp', value: key },
      ],
    },
  ]);
}

/**
 * Studies the open session to its end: Enter shows each answer, "Einfach" rates it. Calls
 * `onQuestion` on every question before it is revealed; resolves with the number of cards.
 * @param {Driver} driver
 * @param {(index: number) => Promise<void>} [onQuestion]
 */
async function studyToTheEnd(driver, onQuestion = async () => {}) {
  for (let seen = 0; ; seen++) {
    const state = await driver.waitFor(
      `${shows('Sitzung abgeschlossen')} ? 'done'
         : [...document.querySelectorAll('button')].some(
             (b) => b.textContent.trim().startsWith('Antwort zeigen') && !b.disabled) ? 'question'
         : null`,
      { timeout: 15_000, message: 'a question or the completion screen' },
    );
    if (state === 'done') return seen;
    assert.ok(seen < 10, 'the session does not end');
    await onQuestion(seen);
    // Enter belongs to the page, not to a focused button.
    await driver.execute(`document.activeElement?.blur?.();`);
    await press(driver, ENTER);
    await clickWhenReady(driver, 'Einfach');
    await driver.waitFor(`!${shows('Einfach')} || ${shows('Sitzung abgeschlossen')}`, {
      timeout: 15_000,
      message: 'the rating taken',
    });
  }
}

describe('cards', { timeout: 120_000 }, () => {
  // Guards against: the dialog's cloze type not reaching the backend, one card per note instead
  // of one per deletion number, and a hint or a foreign deletion leaking into a question.
  test('a cloze note made in the card editor dialog becomes its two cards', async (t) => {
    const { driver } = await openNewDeck(t, 'Geografie');
    await fill(driver, 'select[aria-label="Kartentyp"]', 'Lückentext');
    const textarea = `textarea[placeholder="Die {{c1::Seine}} fließt durch Paris."]`;
    await driver.waitFor(`${DIALOG}?.querySelector(${JSON.stringify(textarea)})`, {
      message: 'the cloze editor',
    });
    const text = '{{c3::Paris}} liegt an der {{c1::Seine::Fluss}}.';
    await driver.sendKeys(await driver.findElement(`[role="dialog"] ${textarea}`), text);
    assert.equal(
      await driver.execute(`return document.querySelector(arguments[0]).value;`, [
        `[role="dialog"] ${textarea}`,
      ]),
      text,
    );
    await driver.waitFor(
      `document.querySelector('[data-testid="cloze-status"]')?.textContent === '2 Lernkarten werden erzeugt.'`,
      { message: 'two cards announced' },
    );
    await createAndContinue(driver);
    await clickButton(driver, 'Fertig', '[role="dialog"]');
    await driver.waitFor(`${DIALOG} === null`, { message: 'the dialog closed' });
    await driver.waitFor(shows('Lückentext · 2 Lernkarten'), {
      message: 'the deck listing the note with two cards',
    });

    const cards = await select(
      driver,
      `SELECT c.template_key, c.front, c.back FROM cards c
         JOIN card_notes n ON n.id = c.note_id JOIN decks d ON d.id = c.deck_id
        WHERE n.type = 'cloze' AND d.name = 'Geografie' ORDER BY c.template_key`,
    );
    assert.deepEqual(
      cards.map((card) => card.template_key),
      ['cloze:c1', 'cloze:c3'],
    );
    const [first, third] = cards;
    assert.ok(first.front.includes('Paris') && !first.front.includes('Seine'), first.front);
    assert.ok(first.front.includes('Fluss'), `the hint is asked: ${first.front}`);
    assert.ok(!third.front.includes('Paris') && third.front.includes('Seine'), third.front);
    for (const card of cards) assert.equal(card.back, 'Paris liegt an der Seine.');
  });

  // Guards against: a picked file that never reaches the editor, masks the real pointer cannot
  // draw, and cards that do not each hide their own mask when studied.
  test('two masks drawn on a picked PNG become two cards, each hiding its own mask', async (t) => {
    const { appEnv, driver } = await openNewDeck(t, 'Anatomie');
    const image = path.join(appEnv.home, 'herz.png');
    await writeFile(image, png(400, 300));
    await fill(driver, 'select[aria-label="Kartentyp"]', 'Bild verdecken');
    await driver.waitFor(`${DIALOG}?.querySelector('[data-testid="occlusion-file-input"]')`, {
      message: 'the occlusion editor',
    });
    await driver.sendKeys(
      await driver.findElement('[role="dialog"] [data-testid="occlusion-file-input"]'),
      image,
    );
    await driver.waitFor(
      `document.querySelector('[data-testid="occlusion-canvas"] img')?.naturalWidth === 400`,
      { timeout: 15_000, message: 'the picked image on the canvas' },
    );
    await drawMask(driver, [-120, -80], [-40, -20]);
    await drawMask(driver, [30, 20], [110, 80]);
    await driver.waitFor(
      `document.querySelectorAll('[data-testid="occlusion-mask"]').length === 2 &&
       document.querySelector('[data-testid="occlusion-status"]')?.textContent === '2 Lernkarten werden erzeugt.'`,
      { message: 'two masks drawn' },
    );
    await createAndContinue(driver);
    await clickButton(driver, 'Fertig', '[role="dialog"]');
    await driver.waitFor(`${DIALOG} === null`, { message: 'the dialog closed' });
    await driver.waitFor(shows('Bild verdecken · 2 Lernkarten'), {
      message: 'the deck listing the note with two cards',
    });

    const [note] = await select(
      driver,
      `SELECT n.id, n.content_json FROM card_notes n WHERE n.type = 'image-occlusion'`,
    );
    const masks = JSON.parse(note.content_json).masks;
    assert.equal(masks.length, 2);
    const cards = await select(driver, 'SELECT template_key, back FROM cards WHERE note_id = ?', [
      note.id,
    ]);
    assert.deepEqual(
      cards.map((card) => card.template_key).sort(),
      masks.map((mask) => `mask:${mask.id}`).sort(),
    );
    assert.deepEqual(cards.map((card) => card.back).sort(), ['Bereich 1', 'Bereich 2']);

    // Each question hides exactly one box as the tested one, and the two hide different boxes.
    await clickWhenReady(driver, 'Lernen starten');
    /** @type {string[]} */
    const covered = [];
    const studied = await studyToTheEnd(driver, async () => {
      const boxes = await driver.waitFor(
        `(() => { const boxes = [...document.querySelectorAll('[data-testid="occlusion-box"]')];
           return boxes.length > 0 && document.querySelector('[data-testid="occlusion-image"] img')?.complete
             ? boxes.map((b) => ({ look: b.dataset.look, style: b.getAttribute('style') })) : null; })()`,
        { timeout: 15_000, message: 'the occlusion question' },
      );
      // The tested mask is the one covered as active (the others as the note's mode says).
      const active = boxes.filter((box) => box.look === 'covered-active');
      assert.equal(active.length, 1, JSON.stringify(boxes));
      covered.push(active[0].style);
    });
    assert.equal(studied, 2);
    assert.notEqual(covered[0], covered[1]);
  });

  // Guards against: Enter not revealing, a rating that does not move the queue on, and a
  // session that never reaches its completion screen.
  // Also guards against: the page breaking when it gives its memory back during an idle spell
  // (its compiled code and caches dropped, the call into WebKit looked up by name).
  test('a deck of three new cards is studied to the end, across an idle spell', async (t) => {
    const { driver } = await openNewDeck(t, 'Vokabeln');
    for (const [question, answer] of [
      ['Hund', 'dog'],
      ['Katze', 'cat'],
      ['Maus', 'mouse'],
    ]) {
      await fill(driver, 'textarea[placeholder="Was möchtest du dir merken?"]', question);
      await fill(driver, 'textarea[placeholder="Die Antwort auf deine Frage"]', answer);
      await createAndContinue(driver);
    }
    await clickButton(driver, 'Fertig', '[role="dialog"]');
    await driver.waitFor(`${DIALOG} === null`, { message: 'the dialog closed' });
    await driver.waitFor(shows('3 Lernkarten'), { message: 'three cards in the deck' });

    await clickWhenReady(driver, 'Lernen starten');
    // The first idle spell always gives the page's memory back (later ones only once it has
    // grown again): by the second card there has been one, here or while the cards were made.
    const released = () => driver.output().includes(RELEASED);
    const studied = await studyToTheEnd(driver, async (index) => {
      if (index !== 1) return;
      await until(released, {
        timeout: 60_000,
        message: () => `the page to give its memory back while idle; output:\n${driver.output()}`,
      });
    });
    assert.equal(studied, 3);
    await driver.waitFor(shows('Du hast 3 Karten bearbeitet.'), { message: 'the summary' });
    const [{ reviewed }] = await select(
      driver,
      'SELECT COUNT(*) AS reviewed FROM cards WHERE next_review_at IS NOT NULL',
    );
    assert.equal(reviewed, 3);
  });
});
