/**
 * Runs `task` soon as a task of its own, after input and drawing that wait for the window: a
 * message to itself, which unlike a timer is not clamped to 4 ms when repeated. Returns a
 * function that cancels it.
 */
export function soon(task: () => void): () => void {
  if (typeof MessageChannel === 'undefined') {
    const timer = setTimeout(task, 0);
    return () => clearTimeout(timer);
  }
  const channel = new MessageChannel();
  channel.port1.onmessage = () => task();
  channel.port2.postMessage(null);
  return () => {
    channel.port1.onmessage = null;
    channel.port1.close();
  };
}
