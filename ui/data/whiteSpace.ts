// White space as the backend trims card sides: Unicode's White_Space property, from the list
// both sides share. JavaScript's own trim() differs at both ends of the definition (it keeps
// U+0085 and takes U+FEFF off), so a side it calls non-blank could be stored empty.
import definition from './white-space.json';

const hex = (codePoint: number) => `\\u{${codePoint.toString(16)}}`;
const CLASS = definition.ranges.map(([from, to]) => `${hex(from)}-${hex(to)}`).join('');
const EDGES = new RegExp(`^[${CLASS}]+|[${CLASS}]+$`, 'gu');

/** `text` without white space at either end. */
export function trimWhiteSpace(text: string): string {
  return text.replace(EDGES, '');
}

/** Nothing but white space (or nothing at all). */
export function isBlank(text: string): boolean {
  return trimWhiteSpace(text) === '';
}
