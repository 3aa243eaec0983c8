// The save of a dialog's form: it runs only for a valid form and never twice at once, and
// `saving` is set while it runs. A failure is logged, then handed to `onFailed`. `submit` is the
// form's submit handler for it.
import { useState, type FormEvent } from 'react';

export function useSaveAction(
  valid: boolean,
  save: () => Promise<void>,
  onFailed?: (error: unknown) => void,
) {
  const [saving, setSaving] = useState(false);
  const run = async () => {
    if (!valid || saving) return;
    setSaving(true);
    try {
      await save();
    } catch (error) {
      console.error(error);
      onFailed?.(error);
    } finally {
      setSaving(false);
    }
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    void run();
  };
  return { saving, run, submit };
}
