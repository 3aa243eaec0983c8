// The links KORVAN Selka opens to announce a package: korvan-learn://card-transfer/<token>.

const SCHEME = 'korvan-learn:';
const HOST = 'card-transfer';
// The alphabet and length the read command accepts; anything else is not a transfer link.
const TOKEN = /^[A-Za-z0-9_-]{1,80}$/;

/** The token of a transfer link, or null for any other text. */
export function parseCardTransferUrl(text: string): string | null {
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return null;
  }
  // The parser lower-cases the scheme but keeps the host of this non-special scheme as written.
  if (url.protocol !== SCHEME || url.host !== HOST) return null;
  const token = url.pathname.replace(/^\/+/, '');
  return TOKEN.test(token) ? token : null;
}

/** The token of the first transfer link in the list, or null when there is none. */
export function firstTransferToken(links: readonly string[]): string | null {
  for (const link of links) {
    const token = parseCardTransferUrl(link);
    if (token !== null) return token;
  }
  return null;
}
