export declare function rejectionText(error: unknown): string;
