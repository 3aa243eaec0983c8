// A screen region that catches what its content throws while rendering: the region shows a
// short message in the current language and a way on, the rest of the window keeps working,
// and the error goes to the console. Without it, one throwing render blanks the whole window.
import { Component, type ErrorInfo, type ReactNode } from 'react';
import { documentLanguage } from '@/i18n/documentLanguage';
import { normalizeLanguage } from '@/i18n/languages';
import { translate } from '@/i18n/translate';
import { Button } from './button';

export interface ErrorBoundaryProps {
  /** Names the region in the console line. */
  region: string;
  children: ReactNode;
  /**
   * The way on: e.g. back to the overview. Without it the region offers to try again, which
   * renders its content afresh.
   */
  onLeave?: () => void;
  /** Drawn as a small floating notice rather than filling the region (for dialogs). */
  floating?: boolean;
}

interface ErrorBoundaryState {
  failed: boolean;
}

export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  override state: ErrorBoundaryState = { failed: false };

  static getDerivedStateFromError(): ErrorBoundaryState {
    return { failed: true };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error(
      `[KORVAN Dedod] Region "${this.props.region}" could not be shown:`,
      error,
      info.componentStack ?? '',
    );
  }

  private readonly leave = (): void => {
    this.setState({ failed: false });
    this.props.onLeave?.();
  };

  override render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    // Read at the time of the fault: the language provider may be the part that failed.
    const language = normalizeLanguage(documentLanguage());
    const { onLeave, floating } = this.props;
    return (
      <div
        role="alert"
        data-slot="region-error"
        className={
          floating
            ? 'fixed bottom-4 left-1/2 z-50 flex -translate-x-1/2 items-center gap-3 rounded-lg border bg-background px-4 py-3 text-sm shadow-lg'
            : 'flex h-full min-h-32 flex-col items-center justify-center gap-3 p-6 text-center text-sm'
        }
      >
        <p>{translate(language, 'common.regionError')}</p>
        <Button type="button" variant="outline" size="sm" onClick={this.leave}>
          {translate(language, onLeave ? 'common.regionErrorBack' : 'common.regionErrorRetry')}
        </Button>
      </div>
    );
  }
}
