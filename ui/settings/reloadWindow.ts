/** Starts the whole page again, on whatever storage layout is then in force. */
export function reloadWindow(): void {
  window.location.reload();
}
