import { describe, expect, it } from 'vitest';
import { firstTransferToken, parseCardTransferUrl } from './transferLink';

const TOKEN_80 = 'a'.repeat(80);

describe('parseCardTransferUrl', () => {
  it.each([
    ['korvan-learn://card-transfer/abc_123-X', 'abc_123-X'],
    ['KORVAN-LEARN://card-transfer/abc', 'abc'], // schemes are case-insensitive
    ['korvan-learn://card-transfer//abc', 'abc'], // leading slashes go
    ['korvan-learn://card-transfer/abc?x=1#frag', 'abc'], // query and fragment do not matter
    [`korvan-learn://card-transfer/${TOKEN_80}`, TOKEN_80],
    [`korvan-learn://card-transfer/${TOKEN_80}a`, null], // 81 characters
    ['korvan-learn://CARD-TRANSFER/abc', null], // the host keeps its case
    ['korvan-learn://card-transfer/abc/', null],
    ['korvan-learn://card-transfer/a%62c', null], // percent-encoded
    ['korvan-learn://card-transfer/a.json', null],
    ['korvan-learn://card-transfer/', null],
    ['korvan-learn://other/abc', null],
    ['https://card-transfer/abc', null],
    ['korvan-learn:card-transfer/abc', null],
    ['not a url', null],
  ])('%s gives %s', (text, token) => {
    expect(parseCardTransferUrl(text)).toBe(token);
  });
});

describe('firstTransferToken', () => {
  it.each([
    { links: ['korvan-learn://other/x', 'korvan-learn://card-transfer/second'], token: 'second' },
    {
      links: ['korvan-learn://card-transfer/first', 'korvan-learn://card-transfer/second'],
      token: 'first',
    },
    { links: ['korvan-learn://other/x'], token: null },
    { links: [], token: null },
  ])('$links gives $token', ({ links, token }) => {
    expect(firstTransferToken(links)).toBe(token);
  });
});
